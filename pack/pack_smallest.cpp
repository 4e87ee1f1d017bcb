/*
 * Packs a buffer by trying the encoders into separate scratch areas and keeping the shortest
 * result. PackSmallest starts from a plain copy with method 0, so input that nothing shortens
 * still gives a usable result; PackBlock puts the header in front.
 */
#include "pack/pack_smallest.h"

#include <algorithm>
#include <memory>

#include "pack/aligned_block.h"
#include "pack/lzw_codec.h"
#include "pack/packed_block.h"
#include "pack/rle_codec.h"

namespace qrk {

namespace {

struct Candidate {
  AlignedBlock area;
  uint16_t method = 0;
  uint16_t length = 0;
};

}  // namespace

PackedData PackSmallest(const uint8_t* data, size_t n) {
  PackedData result;
  result.stored.assign(data, data + n);
  if (n == 0) return result;

  Candidate rle, lzw, both;
  AllocAligned(rle.area, n);
  AllocAligned(lzw.area, n);
  AllocAligned(both.area, n);
  RleEncode(rle.area.data(), data, rle.length, n, rle.method);
  {
    auto tables = std::make_unique<LzwEncoderTables>();
    LzwEncode(lzw.area.data(), data, *tables, lzw.length, n, lzw.method);
    if (rle.method & kMethodRle) {
      // Bit 0 is carried over because LzwEncode changes bit 1 alone. Success gives 3; failure
      // leaves 1, which the test for both bits rejects.
      both.method = rle.method;
      LzwEncode(both.area.data(), rle.area.data(), *tables, both.length, rle.length, both.method);
    }
  }

  const Candidate* chosen = nullptr;
  size_t chosenLength = n;
  // For n = 100 and lengths 60, 60 and 55, run-length is chosen first, LZW's tie is passed over,
  // and both wins.
  auto consider = [&](const Candidate& c, uint16_t needed) {
    if ((c.method & needed) == needed && c.length < chosenLength) {
      chosen = &c;
      chosenLength = c.length;
    }
  };
  consider(rle, kMethodRle);
  consider(lzw, kMethodLzw);
  consider(both, kMethodRle | kMethodLzw);
  if (chosen) {
    result.method = chosen->method;
    result.stored.assign(chosen->area.data(), chosen->area.data() + chosen->length);
  }
  return result;
}

std::vector<uint8_t> PackBlock(const uint8_t* data, size_t n) {
  const PackedData packed = PackSmallest(data, n);
  std::vector<uint8_t> block(kPackedHeaderSize + packed.stored.size());
  EncodePackedHeader(
      {static_cast<uint16_t>(n), static_cast<uint16_t>(packed.stored.size()), packed.method},
      block.data());
  std::copy(packed.stored.begin(), packed.stored.end(), block.begin() + kPackedHeaderSize);
  return block;
}

}  // namespace qrk
