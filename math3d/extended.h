#pragma once
// Extended: the 80-bit real of the PC's floating-point unit, computed in
// portable integer code so that every build gives the same bits: a sign, a
// 15-bit exponent biased by 16383 and a 64-bit significand whose leading bit
// is explicit, laid out as the unit stores it. Every result is rounded to
// nearest, ties to even, as the unit does at its default precision, with
// gradual underflow and overflow to infinity. Only what the play-test's
// extended-precision rules need: exact conversions from float and int,
// + - * /, comparisons, rounding to float and truncation to int32.
#include <cstdint>
#include <optional>

namespace qrk {

struct Extended {
  uint64_t significand = 0;
  uint16_t signExponent = 0;  // sign in bit 15

  constexpr Extended() = default;
  // Exact, as loading a float or an integer onto the unit is; implicit, so
  // that formulas read as they did with long double.
  Extended(float f);
  Extended(int32_t i);
  Extended(double) = delete;  // a double operand would already have been rounded

  static constexpr Extended FromBits(uint16_t signExponent, uint64_t significand) {
    Extended e;
    e.significand = significand;
    e.signExponent = signExponent;
    return e;
  }

  explicit operator float() const;  // rounded to nearest even
};

Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
Extended operator-(Extended a);

// Ordered comparisons: false when either side is not a number; -0 == +0.
bool operator==(Extended a, Extended b);
bool operator<(Extended a, Extended b);
inline bool operator>(Extended a, Extended b) { return b < a; }
inline bool operator<=(Extended a, Extended b) { return a < b || a == b; }
inline bool operator>=(Extended a, Extended b) { return b <= a; }

bool IsNaN(Extended a);

// Truncation toward zero; nothing when the result does not fit in 32 bits
// or a is not a number.
std::optional<int32_t> TruncateToInt32(Extended a);

}  // namespace qrk
