#pragma once
// The run-length stream: units of a control byte c, then either one byte
// repeated c times (c < 128) or c - 128 bytes as they are (c >= 128).
#include <cstddef>
#include <cstdint>

#include "pack/decode_result.h"

namespace qrk {

inline constexpr uint16_t kMethodRle = 1;

// Encodes n source bytes (at most 65535) into destination, which needs n
// bytes. On success stores the output length in length and sets bit 0 of
// method; when the output would not be shorter than n, clears bit 0 and
// leaves length alone. Other bits of method are never changed; n = 0 does
// nothing at all.
void RleEncode(uint8_t* destination, const uint8_t* source, uint16_t& length, size_t n,
               uint16_t& method);

// Decodes the units of storedLength source bytes into destination, which
// holds capacity bytes.
DecodeResult RleDecode(uint8_t* destination, size_t capacity, const uint8_t* source,
                       size_t storedLength);

}  // namespace qrk
