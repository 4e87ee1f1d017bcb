#pragma once
// The machine's own arithmetic, where it is the one the port's results
// follow, beside math3d's portable versions: the x87's 80-bit long double
// for Extended and the rules built on it, glibc's sin, cos and atan (the
// double function of the float, rounded to float) for math3d's own.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "math3d/extended.h"
#include "math3d/trigonometry.h"

namespace qrk::test {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
inline constexpr bool kHasX87 = true;
#else
inline constexpr bool kHasX87 = false;
#endif
inline constexpr const char* kWithoutX87 = "long double is not the 80-bit format here";

#ifdef __GLIBC__
inline constexpr bool kHasGlibc = true;
#else
inline constexpr bool kHasGlibc = false;
#endif

inline long double ToLongDouble(Extended e) {
  static_assert(sizeof(long double) >= 10);
  long double x = 0;
  std::memcpy(&x, &e.significand, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &e.signExponent, 2);
  return x;
}

inline Extended FromLongDouble(long double x) {
  Extended e;
  std::memcpy(&e.significand, &x, 8);
  std::memcpy(&e.signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
  return e;
}

// The same bits, any not-a-number matching any other: the web's machine
// does not keep their payloads, so nothing may depend on them.
inline bool SameValue(Extended a, Extended b) {
  if (IsNaN(a) || IsNaN(b)) return IsNaN(a) && IsNaN(b);
  return a.significand == b.significand && a.signExponent == b.signExponent;
}

inline bool SameValue(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Sin, Cos and ArcTan of x all as glibc's.
inline bool SameAsGlibc(float x) {
  const double d = x;
  return SameValue(Sin(x), static_cast<float>(std::sin(d))) &&
         SameValue(Cos(x), static_cast<float>(std::cos(d))) &&
         SameValue(ArcTan(x), static_cast<float>(std::atan(d)));
}

}  // namespace qrk::test
