// PNG pictures where libpng is not at hand (the web build): the same
// indexed pixels and palette, the image data stored uncompressed.
#include <algorithm>
#include <array>

#include "platform/png/page_png.h"

namespace qrk {

namespace {

// A stored block gives its length in 16 bits, so this is the most one block can hold.
constexpr uint32_t kStoredBlockBytes = 65535;

// CRC-32 table, computed at compile time: entry n is the remainder of byte n after eight shifts,
// which lets PutChunk take a byte at a time.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length field counts the data alone, while the CRC covers type and data; start is therefore
// taken after the length. The array of 5 includes the literal's closing zero, which is not
// written.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = start; i < out.size(); ++i) crc = kCrcTable[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  PutBigEndian(out, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of stored deflate blocks.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  // The zlib header: deflate with a 32 KiB window, the second byte making the pair a multiple of
  // 31.
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t done = 0;
  // Runs at least once, since even empty input needs a final block. 70000 bytes become blocks of
  // 65535 and 4465, and only the second is marked last.
  do {
    const auto length =
        static_cast<uint32_t>(std::min<size_t>(raw.size() - done, kStoredBlockBytes));
    const bool last = done + length == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(length));
    z.push_back(static_cast<uint8_t>(length >> 8));
    // The length is followed by its complement, both low byte first, unlike the big-endian PNG
    // fields.
    z.push_back(static_cast<uint8_t>(~length));
    z.push_back(static_cast<uint8_t>(~length >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(done),
             raw.begin() + static_cast<std::ptrdiff_t>(done + length));
    done += length;
  } while (done < raw.size());
  // Adler-32 of the uncompressed bytes; reducing at each step keeps both sums within 32 bits.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(z, b << 16 | a);
  return z;
}

}  // namespace

std::vector<uint8_t> EncodeIndexedPng(const uint8_t* pixels, int width, int height,
                                      const DacTable& dac) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indexed, no interlace
  PutChunk(out, "IHDR", header);

  std::vector<uint8_t> palette(dac.size());
  for (size_t i = 0; i < dac.size(); ++i) palette[i] = DacLevelTo8Bit(dac[i]);
  PutChunk(out, "PLTE", palette);

  std::vector<uint8_t> raw;
  // Each row takes one byte more than its width for the filter type: a 320 x 200 page makes 321 *
  // 200 = 64200 bytes, which fit one stored block.
  raw.reserve(static_cast<size_t>(width + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    const uint8_t* row = pixels + static_cast<size_t>(y) * width;
    raw.insert(raw.end(), row, row + width);
  }
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace qrk
