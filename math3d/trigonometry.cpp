#include "math3d/trigonometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "math3d/double_double.h"

namespace qrk {

namespace {

using Wide = unsigned __int128;

// 2/pi in binary, most significant bits first: enough for the reduction of
// the largest float.
constexpr uint64_t kTwoOverPi[6] = {
    0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041,
    0xFE5163ABDEBBC561, 0xB7246E3A424DD2E0, 0x06492EEA09D1921C,
};

constexpr DoubleDouble kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// atan(i / 16) for i = 0 to 16.
constexpr DoubleDouble kArcTanOfSixteenths[17] = {
    {0, 0},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// The fast evaluations below are within a few ulps of a double; the bound
// leaves a wide margin.
constexpr double kFastError = 0x1p-46;

// The float nearest to the double nearest to a value known only to lie
// within error of y, if every value there gives the same float.
bool Settled(double y, double error, float& result) {
  const float below = static_cast<float>(y - error), above = static_cast<float>(y + error);
  result = below;
  return below == above;
}

// The float nearest to the double nearest to y.
float Nearest(DoubleDouble y) { return static_cast<float>(y.hi); }

// x = quadrant * pi/2 + r, modulo 2 pi; |r| <= pi/4.
struct Reduced {
  int quadrant;  // 0 to 3
  DoubleDouble r;
};

// A 256-bit number as four words, the most significant first.
struct Words {
  uint64_t w[4];
};

Words ShiftLeft(const Words& a, int n) {  // 0 <= n < 256
  Words out{};
  const int words = n / 64, bits = n % 64;
  for (int i = 0; i < 4; ++i) {
    const int from = i + words;
    if (from > 3) break;
    out.w[i] = a.w[from] << bits;
    if (bits && from + 1 <= 3) out.w[i] |= a.w[from + 1] >> (64 - bits);
  }
  return out;
}

Words Negate(const Words& a) {
  Words out{};
  bool carry = true;
  for (int i = 3; i >= 0; --i) {
    out.w[i] = ~a.w[i] + carry;
    carry = carry && out.w[i] == 0;
  }
  return out;
}

int LeadingZeros(const Words& a) {
  for (int i = 0; i < 4; ++i) {
    if (a.w[i]) return 64 * i + std::countl_zero(a.w[i]);
  }
  return 256;
}

// Reduction of x > pi/4 by the bits of 2/pi that matter: with
// x = m * 2^e, the bits of 2/pi worth 4 or more once multiplied by
// m * 2^e are dropped, the next 192 kept, which leaves x * 2/pi modulo 4
// with some 160 correct bits after the point, in exact integer arithmetic.
Reduced ReduceLarge(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const uint64_t m = 0x800000 | (bits & 0x7FFFFF);
  const int e = static_cast<int>((bits >> 23) & 0xFF) - 150;
  const int first = std::max(1, e - 1);  // the first bit of 2/pi kept, counted from 1
  const int word = (first - 1) / 64, shift = (first - 1) % 64;
  uint64_t window[3];
  for (int j = 0; j < 3; ++j) {
    window[j] = kTwoOverPi[word + j] << shift;
    if (shift) window[j] |= kTwoOverPi[word + j + 1] >> (64 - shift);
  }
  Words product{};
  Wide carry = 0;
  for (int j = 2; j >= 0; --j) {
    carry += Wide{m} * window[j];
    product.w[j + 1] = static_cast<uint64_t>(carry);
    carry >>= 64;
  }
  product.w[0] = static_cast<uint64_t>(carry);
  // The product has first + 191 - e bits after the point; put the point
  // after bit 254, so that the top two bits are the quadrant.
  Words y = ShiftLeft(product, 63 + e - first);
  int quadrant = static_cast<int>(y.w[0] >> 62);
  y.w[0] &= ~(uint64_t{3} << 62);
  bool negative = false;
  if (y.w[0] >> 61) {  // half a quadrant or more: measure from the next one
    ++quadrant;
    y = Negate(y);
    y.w[0] &= ~(uint64_t{3} << 62);
    negative = true;
  }
  const int zeros = LeadingZeros(y);
  const Words top = ShiftLeft(y, zeros);
  // top * 2^(-254 - zeros) is the fraction of a quadrant, in [0, 1/2]: its
  // first 53 bits, then the next 75 rounded.
  const double high = static_cast<double>(top.w[0] & ~uint64_t{0x7FF});
  const double low =
      static_cast<double>(top.w[0] & 0x7FF) + static_cast<double>(top.w[1]) * 0x1p-64;
  DoubleDouble fraction = QuickTwoSum(high, low);
  const int scale = -62 - zeros;
  fraction = {std::ldexp(fraction.hi, scale), std::ldexp(fraction.lo, scale)};
  DoubleDouble r = fraction * kHalfPi;
  if (negative) r = -r;
  return {quadrant & 3, r};
}

// x = quadrant * pi/2 + r exactly, |r| <= pi/4, for the slow evaluations.
Reduced ReduceExactly(float x) {
  const float a = std::fabs(x);
  Reduced red = a < 0.785f ? Reduced{0, {a, 0}} : ReduceLarge(a);
  if (x < 0) {
    red.quadrant = (4 - red.quadrant) & 3;
    red.r = -red.r;
  }
  return red;
}

// Cody and Waite's reduction, for the fast evaluations of |x| < 2^20: pi/2
// in three parts, the first two short enough that their products with the
// quadrant count are exact. r comes within a few ulps, also near a
// multiple of pi/2.
constexpr double kHalfPiParts[3] = {0x1.921fb544p+0, 0x1.0b4611a6p-34, 0x1.3198a2e037073p-69};
constexpr double kTwoOverPiDouble = 0x1.45f306dc9c883p-1;
constexpr float kModerate = 0x1p20f;

Reduced ReduceModerate(float x) {
  const double d = x;
  const int count = static_cast<int>(d * kTwoOverPiDouble + (d < 0 ? -0.5 : 0.5));
  const double k = count;
  const double r = ((d - k * kHalfPiParts[0]) - k * kHalfPiParts[1]) - k * kHalfPiParts[2];
  return {count & 3, {r, 0}};
}

// The Taylor coefficients of sin r / r - 1 and cos r - 1 in r^2, from the
// first: (-1)^n / (2n + 1)! and (-1)^n / (2n)!.
constexpr double kSinTerms[8] = {
    -1.0 / 6,        1.0 / 120,        -1.0 / 5040,          1.0 / 362880,
    -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000};
constexpr double kCosTerms[8] = {
    -1.0 / 2,       1.0 / 24,        -1.0 / 720,         1.0 / 40320,
    -1.0 / 3628800, 1.0 / 479001600, -1.0 / 87178291200, 1.0 / 20922789888000};

// c[0] + c[1] z + ... + c[7] z^7, in pairs (Estrin) for a shorter chain of
// dependent operations.
double Polynomial(const double (&c)[8], double z) {
  const double z2 = z * z, z4 = z2 * z2;
  return ((c[0] + c[1] * z) + z2 * (c[2] + c[3] * z)) +
         z4 * ((c[4] + c[5] * z) + z2 * (c[6] + c[7] * z));
}

// sin r and cos r for |r| <= pi/4 in double, within a few ulps.
double FastSin(DoubleDouble r) {
  const double z = r.hi * r.hi;
  return r.hi + (r.hi * (z * Polynomial(kSinTerms, z)) + r.lo);
}

double FastCos(DoubleDouble r) {
  const double z = r.hi * r.hi;
  return 1.0 + (z * Polynomial(kCosTerms, z) - r.hi * r.lo);
}

// The Taylor series in double-double: sum of (-1)^n r^(2n + first) / (2n + first)!.
DoubleDouble SlowSeries(DoubleDouble r, int first) {
  const DoubleDouble z = r * r;
  DoubleDouble term = first == 1 ? r : DoubleDouble{1, 0};
  DoubleDouble sum = term;
  for (int k = first; k < 60; k += 2) {
    term = -(term * z) / DoubleDouble{static_cast<double>((k + 1) * (k + 2)), 0};
    sum = sum + term;
    if (std::fabs(term.hi) < 0x1p-112 * std::fabs(sum.hi)) break;
  }
  return sum;
}

// sin (sine true) or cos of x, x finite.
float SinOrCos(float x, bool sine) {
  // sin x and cos x are +-sin r or +-cos r by the quadrant.
  auto way = [sine](const Reduced& red, bool& useSin, bool& negate) {
    const int q = sine ? red.quadrant : (red.quadrant + 1) & 3;
    useSin = (q & 1) == 0;
    negate = (q & 2) != 0;
  };
  const float a = std::fabs(x);
  Reduced red = a < 0.785f      ? Reduced{0, {x, 0}}
                : a < kModerate ? ReduceModerate(x)
                                : ReduceExactly(x);
  bool useSin, negate;
  way(red, useSin, negate);
  const double y = useSin ? FastSin(red.r) : FastCos(red.r);
  const double signedY = negate ? -y : y;
  float result;
  if (Settled(signedY, std::fabs(signedY) * kFastError, result)) return result;
  red = ReduceExactly(x);
  way(red, useSin, negate);
  const DoubleDouble slow = SlowSeries(red.r, useSin ? 1 : 0);
  return Nearest(negate ? -slow : slow);
}

// The Taylor coefficients of atan u / u - 1 in u^2: (-1)^n / (2n + 1).
constexpr double kArcTanTerms[8] = {-1.0 / 3,  1.0 / 5,  -1.0 / 7,  1.0 / 9,
                                    -1.0 / 11, 1.0 / 13, -1.0 / 15, 1.0 / 17};

// atan of 0 <= t <= 1 from the nearest sixteenth c: atan c + atan((t - c) / (1 + t c)).
double FastArcTan(double t) {
  const int i = static_cast<int>(t * 16 + 0.5);
  const double c = i * 0.0625;
  const double u = i == 0 ? t : (t - c) / (1 + t * c);
  const double z = u * u;
  return kArcTanOfSixteenths[i].hi +
         (kArcTanOfSixteenths[i].lo + (u + u * (z * Polynomial(kArcTanTerms, z))));
}

DoubleDouble SlowArcTan(DoubleDouble t) {
  const int i = static_cast<int>(t.hi * 16 + 0.5);
  const DoubleDouble c = {i * 0.0625, 0};
  const DoubleDouble u = i == 0 ? t : (t - c) / (DoubleDouble{1, 0} + t * c);
  const DoubleDouble z = u * u;
  DoubleDouble power = u, sum = u;
  for (int k = 3; k < 60; k += 2) {
    power = -(power * z);
    const DoubleDouble term = power / DoubleDouble{static_cast<double>(k), 0};
    sum = sum + term;
    if (std::fabs(term.hi) < 0x1p-112 * std::fabs(sum.hi)) break;
  }
  return kArcTanOfSixteenths[i] + sum;
}

}  // namespace

float Sin(float x) {
  if (x == 0 || std::isnan(x)) return x + x;  // keeps the sign of zero
  if (std::isinf(x)) return x - x;
  return SinOrCos(x, true);
}

float Cos(float x) {
  if (std::isnan(x)) return x + x;
  if (std::isinf(x)) return x - x;
  return SinOrCos(x, false);
}

float ArcTan(float x) {
  if (x == 0 || std::isnan(x)) return x + x;
  const double a = std::fabs(static_cast<double>(x));
  const bool negative = x < 0;
  if (std::isinf(x)) return static_cast<float>(negative ? -kHalfPi.hi : kHalfPi.hi);
  // Beyond 1, atan x = pi/2 - atan(1/x).
  const bool reflected = a > 1;
  double y = FastArcTan(reflected ? 1 / a : a);
  if (reflected) y = kHalfPi.hi - y + kHalfPi.lo;
  if (negative) y = -y;
  float result;
  if (Settled(y, std::fabs(y) * kFastError, result)) return result;
  DoubleDouble slow =
      SlowArcTan(reflected ? DoubleDouble{1, 0} / DoubleDouble{a, 0} : DoubleDouble{a, 0});
  if (reflected) slow = kHalfPi - slow;
  return Nearest(negative ? -slow : slow);
}

}  // namespace qrk
