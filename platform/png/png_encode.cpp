// The PNG file around the compressed rows: signature, header, palette,
// image data and end, each chunk with its CRC-32.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/png/page_png.h"
#include "platform/png/row_deflate.h"

namespace qrk {

namespace {

// The CRC table by slices: eight bytes go through eight lookups at once.
constexpr int kCrcSlices = 8;
constexpr std::array<std::array<uint32_t, 256>, kCrcSlices> kCrcTables = [] {
  std::array<std::array<uint32_t, 256>, kCrcSlices> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (int s = 1; s < kCrcSlices; ++s)
    for (uint32_t n = 0; n < 256; ++n) t[s][n] = t[0][t[s - 1][n] & 0xFF] ^ (t[s - 1][n] >> 8);
  return t;
}();

uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  const auto& t = kCrcTables;
  for (; n >= kCrcSlices; n -= kCrcSlices, p += kCrcSlices) {
    uint32_t low, high;  // low byte first, as row_deflate.cpp
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + 4, 4);
    low ^= c;
    c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
        t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
  }
  for (; n > 0; --n) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Starts a chunk: its length is set by EndChunk.
size_t BeginChunk(std::vector<uint8_t>& out, const char (&type)[5]) {
  const size_t start = out.size();
  PutBigEndian(out, 0);
  out.insert(out.end(), type, type + 4);
  return start;
}

void EndChunk(std::vector<uint8_t>& out, size_t start) {
  const auto length = static_cast<uint32_t>(out.size() - start - 8);
  for (int i = 0; i < 4; ++i) out[start + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
  PutBigEndian(out, Crc32(out.data() + start + 4, out.size() - start - 4));
}

}  // namespace

std::vector<uint8_t> EncodeIndexedPng(const uint8_t* pixels, int width, int height,
                                      const DacTable& dac) {
  std::vector<uint8_t> out;
  // A chunk's length has 31 bits: a larger picture could overflow the one
  // image data chunk (a picture without runs stays about its raw size).
  if (width <= 0 || height <= 0 || width > kMaxDeflateRowWidth ||
      (uint64_t{static_cast<uint32_t>(width)} + 1) * static_cast<uint32_t>(height) > 0x7F000000)
    return out;
  out.reserve(8 + 25 + 780 + 12 + 12 + static_cast<size_t>(width + 1) * height / 8);
  out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  size_t chunk = BeginChunk(out, "IHDR");
  PutBigEndian(out, static_cast<uint32_t>(width));
  PutBigEndian(out, static_cast<uint32_t>(height));
  out.insert(out.end(), {8, 3, 0, 0, 0});  // 8-bit indexed, deflate, filters per row, no interlace
  EndChunk(out, chunk);

  chunk = BeginChunk(out, "PLTE");
  out.resize(out.size() + dac.size());
  std::transform(dac.begin(), dac.end(), out.end() - dac.size(), DacLevelTo8Bit);
  EndChunk(out, chunk);

  chunk = BeginChunk(out, "IDAT");
  if (!AppendDeflatedRows(pixels, width, height, out)) return {};
  EndChunk(out, chunk);

  EndChunk(out, BeginChunk(out, "IEND"));
  return out;
}

}  // namespace qrk
