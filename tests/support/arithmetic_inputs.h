#pragma once
// Random inputs for the checks of math3d's arithmetic and the rules built
// on it. Only the raw bits of std::mt19937_64, which the standard fixes,
// and exact arithmetic on them: every build, the web's too, draws the same.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "math3d/extended.h"
#include "math3d/vec3.h"

namespace qrk::test {

inline float FloatOfBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Operands of the 80-bit format, each class often: exponents near one
// another (cancellation, long shifts), near underflow and overflow,
// significands with long runs of zeros (ties), zeros, infinities and
// not-a-numbers.
class ExtendedOperands {
 public:
  explicit ExtendedOperands(uint64_t seed) : random_(seed) {}

  Extended Next() { return WithField(static_cast<int>(random_() % 0x7FFF)); }

  // One near another one's exponent.
  Extended Near(const Extended& other) {
    return WithField((other.signExponent & 0x7FFF) + static_cast<int>(random_() % 141) - 70);
  }

 private:
  static constexpr uint64_t kOne = uint64_t{1} << 63;

  Extended WithField(int field) {
    const uint16_t sign = random_() % 2 ? 0x8000 : 0;
    switch (random_() % 16) {
      case 0:
        return Extended::FromBits(sign, 0);
      case 1:
        return Extended::FromBits(sign | 0x7FFF, kOne);
      case 2:
        return Extended::FromBits(sign | 0x7FFF, kOne | (kOne >> 1) | (random_() >> 2));
      case 3:  // near underflow
        field = static_cast<int>(random_() % 70);
        break;
      case 4:  // near overflow
        field = 0x7FFE - static_cast<int>(random_() % 70);
        break;
      case 5:  // near 1
        field = 16383 + static_cast<int>(random_() % 80) - 40;
        break;
      default:
        break;
    }
    field = std::clamp(field, 0, 0x7FFE);
    uint64_t significand = random_();
    if (random_() % 3 == 0) significand &= ~uint64_t{0} << (random_() % 64);  // trailing zeros
    if (random_() % 8 == 0) significand = ~uint64_t{0} >> (random_() % 64);   // a run of ones
    significand = field == 0 ? significand & ~kOne : significand | kOne;
    return Extended::FromBits(static_cast<uint16_t>(sign | field), significand);
  }

  std::mt19937_64 random_;
};

// View-space points of every kind the projections meet: inside the room,
// a hair from or exactly on the edge of a pixel, at the panel's distance,
// and any bits at all.
class ViewPoints {
 public:
  explicit ViewPoints(uint64_t seed) : random_(seed) {}

  Vec3 Next() {
    switch (random_() % 6) {
      case 0:  // the room and the ball nearby
        return {Between(-400, 400), Between(-400, 400), Between(1, 3000)};
      case 1:
        return OnAPixelEdge();
      case 2: {  // exactly on a pixel edge: small whole numbers over a power of two
        const float z = std::ldexp(1.0f, static_cast<int>(random_() % 12));
        return {static_cast<float>(static_cast<int>(random_() % 801) - 400) * z / 288,
                static_cast<float>(static_cast<int>(random_() % 801) - 400) * z / 240, z};
      }
      case 3:  // the panel's boxes: depths near -2600 too
        return {Between(-400, 400), Between(-400, 400), Between(-2604, -2596)};
      default:  // huge, tiny, subnormal, infinite, not a number
        return {FloatOfBits(static_cast<uint32_t>(random_())),
                FloatOfBits(static_cast<uint32_t>(random_())),
                FloatOfBits(static_cast<uint32_t>(random_()) & 0x7FFFFFFF)};
    }
  }

 private:
  // A float from low to high in steps of 2^-16.
  float Between(int low, int high) {
    const uint64_t steps = (static_cast<uint64_t>(high - low) << 16) + 1;
    return static_cast<float>(low + std::ldexp(static_cast<double>(random_() % steps), -16));
  }

  // Near whole columns and rows, nudged by up to 3 * 2^-k pixels.
  Vec3 OnAPixelEdge() {
    const double z = 300 + std::ldexp(static_cast<double>(random_() % (400 << 20)), -20);
    const double column = static_cast<int>(random_() % 400) - 40,
                 row = static_cast<int>(random_() % 260) - 30;
    // Drawn one after the other: the order of a call's arguments is the compiler's.
    const int size = static_cast<int>(random_() % 7) - 3;
    const double nudge = std::ldexp(static_cast<double>(size), -static_cast<int>(random_() % 50));
    return {static_cast<float>((column + nudge - 160) * z / 288),
            static_cast<float>((row + nudge - 93) * z / 240), static_cast<float>(z)};
  }

  std::mt19937_64 random_;
};

}  // namespace qrk::test
