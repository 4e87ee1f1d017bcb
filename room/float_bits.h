#pragma once
// A float's IEEE single-precision bit pattern and back, as the room record
// stores its reals. (A copy of the bytes: std::bit_cast is missing from the
// C++ library of the web build.)
#include <cstdint>
#include <cstring>

namespace qrk {

inline uint32_t FloatBits(float v) {
  static_assert(sizeof(float) == sizeof(uint32_t));
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

inline float FloatFromBits(uint32_t bits) {
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace qrk
