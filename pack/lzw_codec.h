#pragma once
// The LZW stream: codes of 9 to 12 bits, most significant bit first; 0-255
// stand for themselves, 256 ends the stream, 257-4095 are dictionary
// entries. The width grows when codes 512, 1024 and 2048 are assigned; both
// sides start afresh instead of assigning 4096. There is no clear code.
#include <array>
#include <cstddef>
#include <cstdint>

#include "pack/decode_result.h"

namespace qrk {

inline constexpr uint16_t kMethodLzw = 2;

// The encoder's dictionary: an open-addressing hash of (prefix code, byte)
// to code. It never fills before code 4095, so every dictionary is the full
// one that the stream format implies, for inputs of any length.
struct LzwEncoderTables {
  static constexpr size_t kSlots = 8192;
  std::array<uint32_t, kSlots> keys;  // (prefix << 8 | byte) + 1; 0 marks a free slot
  std::array<uint16_t, kSlots> codes;
};

// The decoder's dictionary: every code as its prefix code and last byte,
// with its length and first byte.
struct LzwDecoderTables {
  std::array<uint16_t, 4096> prefix;
  std::array<uint8_t, 4096> last;
  std::array<uint8_t, 4096> first;
  std::array<uint16_t, 4096> length;
};

// Encodes n source bytes (at most 65535) into destination, which needs n
// bytes. On success stores the stream's length and sets bit 1 of method;
// when the stream would not be shorter than n, clears bit 1 and leaves
// length alone. Bit 0 of method keeps its value; n = 0 does nothing.
void LzwEncode(uint8_t* destination, const uint8_t* source, LzwEncoderTables& tables,
               uint16_t& length, size_t n, uint16_t& method);

// Decodes up to the end code. A code above the next code, a first code
// above 255, a stream that ends before its end code, or more output than
// destination's capacity is reported as damaged.
DecodeResult LzwDecode(uint8_t* destination, size_t capacity, const uint8_t* source,
                       size_t storedLength, LzwDecoderTables& tables);

}  // namespace qrk
