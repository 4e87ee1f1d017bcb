/*
 * Does 80-bit floating-point arithmetic in integers, so no result depends on the host's own
 * floating-point unit. Each arithmetic operator unpacks its operands into sign, exponent and
 * normalised significand, settles NaN, infinity and zero first, then forms a 128-bit intermediate
 * and hands it to one rounding routine. That routine alone deals with overflow and gradual
 * underflow for the operators. Comparisons skip the arithmetic and work on the encoded fields,
 * which relies on canonical encodings. No state is shared between calls.
 */
#include "math3d/extended.h"

#include <bit>
#include <cstring>

namespace qrk {

namespace {

using Wide = unsigned __int128;

constexpr int kBias = 16383;
constexpr int kMaxField = 0x7FFF;
constexpr uint16_t kSignBit = 0x8000;
constexpr uint64_t kLeadingBit = uint64_t{1} << 63;
// What the unit gives for an invalid operation (inf - inf, 0 * inf, 0 / 0).
constexpr Extended kDefaultNaN = Extended::FromBits(0xFFFF, 0xC000000000000000);

enum class Kind { kZero, kFinite, kInfinity, kNaN };

// A finite value is significand * 2^exponent with bit 63 of the
// significand set, also for the unit's denormals.
struct Parts {
  Kind kind;
  bool negative;
  int exponent;
  uint64_t significand;
};

// Only field 0 is normalised here; a non-zero field is taken to come with bit 63 already set.
Parts Unpack(Extended a) {
  Parts p{Kind::kFinite, (a.signExponent & kSignBit) != 0, 0, a.significand};
  const int field = a.signExponent & kMaxField;
  if (field == kMaxField) {
    p.kind = a.significand == kLeadingBit ? Kind::kInfinity : Kind::kNaN;
  } else if (field == 0) {
    if (a.significand == 0) {
      p.kind = Kind::kZero;
    } else {
      const int shift = std::countl_zero(a.significand);
      p.significand <<= shift;
      // Field 0 has the same scale as field 1, hence the 1. For significand 1 the shift is 63 and
      // the exponent -16508, so the value stays 2^63 * 2^-16508 = 2^-16445.
      p.exponent = 1 - kBias - 63 - shift;
    }
  } else {
    p.exponent = field - kBias - 63;
  }
  return p;
}

// Packs the fields unchecked: field must lie in 0 to kMaxField, or it would spill into the sign
// bit.
Extended Signed(bool negative, int field, uint64_t significand) {
  return Extended::FromBits(static_cast<uint16_t>((negative ? kSignBit : 0) | field), significand);
}

Extended Zero(bool negative) { return Signed(negative, 0, 0); }
Extended Infinity(bool negative) { return Signed(negative, kMaxField, kLeadingBit); }

// m / 2^shift rounded to nearest, ties to even.
Wide RoundRight(Wide m, int shift) {
  if (shift <= 0) return m;
  // Any 128-bit m is below half of 2^129, so it rounds to 0. A shift of exactly 128 can still
  // round up to 1, but needs its own cases below because shifting a 128-bit value by 128 is
  // undefined.
  if (shift > 128) return 0;
  const Wide half = Wide{1} << (shift - 1);
  const Wide kept = shift == 128 ? 0 : m >> shift;
  const Wide rest = shift == 128 ? m : m & ((half << 1) - 1);
  // On a tie the odd value moves up: m = 11, shift 1 gives kept 5, rest 1 and so 6, while m = 9
  // gives kept 4 and stays 4.
  return kept + (rest > half || (rest == half && (kept & 1)));
}

// Gives 128 for zero, which is no valid shift count; this is why Round needs m not zero.
int LeadingZeros(Wide m) {
  const uint64_t high = static_cast<uint64_t>(m >> 64);
  return high ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(m));
}

// The value m * 2^exponent (m not zero, bits lost before marked in its
// lowest bit) rounded to an Extended.
Extended Round(bool negative, int exponent, Wide m) {
  const int lz = LeadingZeros(m);
  m <<= lz;
  exponent -= lz;
  // With the top bit now at 127 the value is 2^(exponent + 127) times something in [1, 2). For m =
  // 1, exponent 0: lz is 127, exponent becomes -127 and field 16383, the encoding of 1.
  int field = exponent + 127 + kBias;
  if (field >= kMaxField) return Infinity(negative);
  int shift = 64;
  if (field <= 0) {  // gradual underflow: fewer significant bits
    // Field 0 means the scale of field 1, so field 0 needs one extra place and field -1 two.
    // Widening the shift beforehand keeps it to a single rounding.
    shift += 1 - field;
    field = 0;
  }
  Wide kept = RoundRight(m, shift);
  if (kept >> 64) {  // rounding carried into a new leading bit
    // kept is exactly 2^64 here, so halving it loses nothing.
    kept >>= 1;
    ++field;
    if (field >= kMaxField) return Infinity(negative);
  }
  if (field == 0 && (kept >> 63)) field = 1;  // a denormal rounded up to the smallest normal
  return Signed(negative, field, static_cast<uint64_t>(kept));
}

bool Negative(Extended a) { return (a.signExponent & kSignBit) != 0; }

// |a| < |b| for finite or infinite values, by their canonical encodings.
bool MagnitudeBelow(Extended a, Extended b) {
  const int fa = a.signExponent & kMaxField, fb = b.signExponent & kMaxField;
  // Infinity has the largest field and so ranks above every finite value without a case of its
  // own.
  return fa != fb ? fa < fb : a.significand < b.significand;
}

bool IsZero(Extended a) { return (a.signExponent & kMaxField) == 0 && a.significand == 0; }

}  // namespace

Extended::Extended(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  const bool negative = bits >> 31;
  const int field = (bits >> 23) & 0xFF;
  const uint32_t fraction = bits & 0x7FFFFF;
  // The 23 fraction bits move up 40 places to end just below bit 63, and the float's implicit
  // leading bit lands on bit 63. 1.0f has field 127 and becomes field 16383 with significand 2^63.
  // A denormal is fraction * 2^-149 and goes through Round only to be normalised.
  if (field == 0xFF) {
    *this = fraction ? Signed(negative, kMaxField,
                              kLeadingBit | (uint64_t{1} << 62) | (uint64_t{fraction} << 40))
                     : Infinity(negative);
  } else if (field == 0) {
    *this = fraction ? Round(negative, -149, fraction) : Zero(negative);
  } else {
    *this = Signed(negative, field - 127 + kBias, uint64_t{0x800000 | fraction} << 40);
  }
}

Extended::Extended(int32_t i) {
  if (i == 0) {
    *this = Zero(false);
    return;
  }
  // Negating in 64 bits gives the lowest int32 its true magnitude, 2^31.
  const uint64_t magnitude = i < 0 ? uint64_t{0} - static_cast<uint64_t>(int64_t{i}) : i;
  *this = Round(i < 0, 0, magnitude);
}

Extended::operator float() const {
  const Parts p = Unpack(*this);
  uint32_t bits = p.negative ? 0x80000000u : 0;
  if (p.kind == Kind::kNaN) {
    // Keeps the upper payload bits and forces the quiet bit.
    bits |= 0x7FC00000u | static_cast<uint32_t>((p.significand >> 40) & 0x3FFFFF);
  } else if (p.kind == Kind::kInfinity) {
    bits |= 0x7F800000u;
  } else if (p.kind == Kind::kFinite) {
    int field = p.exponent + 63 + 127;
    int shift = 40;
    if (field <= 0) {
      // Values far below the float range push the shift past 128, where RoundRight returns 0,
      // leaving a zero with its sign.
      shift += 1 - field;
      field = 0;
    }
    uint64_t kept = static_cast<uint64_t>(RoundRight(p.significand, shift));
    if (kept >> 24) {
      kept >>= 1;
      ++field;
    }
    if (field == 0 && (kept >> 23)) field = 1;
    // Tested after rounding, since a carry can lift a value just above the largest float's range
    // into infinity.
    if (field >= 0xFF) {
      bits |= 0x7F800000u;
    } else {
      bits |= static_cast<uint32_t>(field) << 23 | (static_cast<uint32_t>(kept) & 0x7FFFFF);
    }
  }
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

Extended operator-(Extended a) {
  a.signExponent ^= kSignBit;
  return a;
}

Extended operator+(Extended a, Extended b) {
  const Parts pa = Unpack(a), pb = Unpack(b);
  if (pa.kind == Kind::kNaN || pb.kind == Kind::kNaN) return kDefaultNaN;
  if (pa.kind == Kind::kInfinity || pb.kind == Kind::kInfinity) {
    if (pa.kind == pb.kind && pa.negative != pb.negative) return kDefaultNaN;
    return pa.kind == Kind::kInfinity ? a : b;
  }
  // A sum of zeros is -0 only when both are -0.
  if (pa.kind == Kind::kZero) return pb.kind == Kind::kZero ? Zero(pa.negative && pb.negative) : b;
  if (pb.kind == Kind::kZero) return a;

  // The larger magnitude first, both with 62 bits of room below for the
  // smaller one's shifted-out bits; what falls further is kept as a sticky bit.
  const bool swap = MagnitudeBelow(a, b);
  const Parts& big = swap ? pb : pa;
  const Parts& small = swap ? pa : pb;
  // Moving up by 62 rather than 64 keeps each term below 2^126, so the sum cannot overflow 128
  // bits.
  const Wide x = Wide{big.significand} << 62;
  Wide y = Wide{small.significand} << 62;
  const int distance = big.exponent - small.exponent;
  if (distance >= 126) {
    // y is below 2^126, so such a shift would leave only the sticky bit; setting it directly also
    // avoids shift counts that are too large for the type.
    y = 1;
  } else if (distance > 0) {
    const bool lost = (y & ((Wide{1} << distance) - 1)) != 0;
    y = (y >> distance) | lost;
  }
  if (big.negative == small.negative) return Round(big.negative, big.exponent - 62, x + y);
  // Must be caught before Round, which cannot take zero.
  if (x == y) return Zero(false);  // exact cancellation is +0 when rounding to nearest
  return Round(big.negative, big.exponent - 62, x - y);
}

Extended operator-(Extended a, Extended b) { return a + -b; }

Extended operator*(Extended a, Extended b) {
  const Parts pa = Unpack(a), pb = Unpack(b);
  const bool negative = pa.negative != pb.negative;
  if (pa.kind == Kind::kNaN || pb.kind == Kind::kNaN) return kDefaultNaN;
  if (pa.kind == Kind::kInfinity || pb.kind == Kind::kInfinity) {
    if (pa.kind == Kind::kZero || pb.kind == Kind::kZero) return kDefaultNaN;
    return Infinity(negative);
  }
  if (pa.kind == Kind::kZero || pb.kind == Kind::kZero) return Zero(negative);
  // The product of two 64-bit significands is exact in 128 bits, so rounding happens once.
  return Round(negative, pa.exponent + pb.exponent, Wide{pa.significand} * pb.significand);
}

Extended operator/(Extended a, Extended b) {
  const Parts pa = Unpack(a), pb = Unpack(b);
  const bool negative = pa.negative != pb.negative;
  if (pa.kind == Kind::kNaN || pb.kind == Kind::kNaN) return kDefaultNaN;
  if (pa.kind == Kind::kInfinity) {
    return pb.kind == Kind::kInfinity ? kDefaultNaN : Infinity(negative);
  }
  if (pb.kind == Kind::kInfinity) return Zero(negative);
  if (pb.kind == Kind::kZero) return pa.kind == Kind::kZero ? kDefaultNaN : Infinity(negative);
  if (pa.kind == Kind::kZero) return Zero(negative);

  // A 64-bit quotient of the significands, then the remainder tells the
  // rounding which side of one half the rest lies. Never on it: that
  // quotient would have an odd factor of 65 bits dividing the dividend.
  const uint64_t n = pa.significand, d = pb.significand;
  // Chosen so that the quotient has exactly 64 bits: n < d gives a ratio above 1/2, scaled by
  // 2^64; otherwise it is in [1, 2), scaled by 2^63. For n = d, q is 2^63.
  const int scale = n < d ? 64 : 63;
  const Wide numerator = Wide{n} << scale;
  const uint64_t q = static_cast<uint64_t>(numerator / d);
  const uint64_t r = static_cast<uint64_t>(numerator % d);
  uint64_t rest = 0;
  // One quarter or three quarters of a unit stands for a remainder below or above half. Comparing
  // r with d - r avoids doubling r, which could overflow.
  if (r != 0) rest = r < d - r ? uint64_t{1} << 62 : uint64_t{3} << 62;
  return Round(negative, pa.exponent - pb.exponent - scale - 64, (Wide{q} << 64) | rest);
}

bool IsNaN(Extended a) { return Unpack(a).kind == Kind::kNaN; }

bool operator==(Extended a, Extended b) {
  if (IsNaN(a) || IsNaN(b)) return false;
  if (IsZero(a) && IsZero(b)) return true;
  // Apart from the two zeros, equal canonical values have equal bits.
  return a.signExponent == b.signExponent && a.significand == b.significand;
}

bool operator<(Extended a, Extended b) {
  if (IsNaN(a) || IsNaN(b) || (IsZero(a) && IsZero(b))) return false;
  const bool na = Negative(a), nb = Negative(b);
  if (na != nb) return na;
  // Between two negatives the one with the larger magnitude is the lesser.
  return na ? MagnitudeBelow(b, a) : MagnitudeBelow(a, b);
}

std::optional<int32_t> TruncateToInt32(Extended a) {
  const Parts p = Unpack(a);
  if (p.kind == Kind::kNaN || p.kind == Kind::kInfinity) return std::nullopt;
  // A significand below 2^64 times 2^-64 or less is under 1. This also keeps the shift below
  // within 1 to 63.
  if (p.kind == Kind::kZero || p.exponent <= -64) return 0;
  if (p.exponent >= 0) return std::nullopt;  // at least 2^63
  const uint64_t whole = p.significand >> -p.exponent;
  // The negative side reaches one further: -2147483648.75 truncates to -2^31 and fits, while +2^31
  // does not.
  const uint64_t limit = p.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  if (whole > limit) return std::nullopt;
  return static_cast<int32_t>(p.negative ? -static_cast<int64_t>(whole)
                                         : static_cast<int64_t>(whole));
}

}  // namespace qrk
