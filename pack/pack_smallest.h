#pragma once
// The packing that a writer of packed blocks stores: the smallest of plain,
// run-length, LZW, and LZW over the run-length stream.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qrk {

struct PackedData {
  uint16_t method = 0;
  std::vector<uint8_t> stored;  // the stored bytes; their count is the stored size
};

// Packs n bytes (at most 65535) every way and keeps, in the order plain,
// run-length, LZW, both, each later one only when it is strictly shorter.
PackedData PackSmallest(const uint8_t* data, size_t n);

// The whole packed block of n bytes: header, then the smallest packing.
std::vector<uint8_t> PackBlock(const uint8_t* data, size_t n);

}  // namespace qrk
