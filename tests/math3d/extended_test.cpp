/*
 * Tests the software 80-bit extended arithmetic in two ways. Hand-worked cases pin down ties,
 * underflow, overflow, signed zeros, comparison and truncation, and run on every machine. The
 * remaining tests feed seeded random operands to both the software type and the processor's long
 * double and demand the same answer; they skip themselves where no x87 unit is available. Operands
 * built from raw sign, exponent and significand reach values that no literal could state exactly.
 */
#include "math3d/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "tests/support/arithmetic_inputs.h"
#include "tests/support/reference_arithmetic.h"

namespace qrk {
namespace {

using test::SameValue;

// The leading 1 of a significand, which this format stores explicitly, unlike float. With exponent
// 0x3FFF it makes exactly 1.0.
constexpr uint64_t kOne = uint64_t{1} << 63;

// The top bit of signExponent is the sign and the other 15 are the exponent biased by 16383, so a
// normal value is significand * 2^(exponent - 16383 - 63). For 0x401D the exponent is 30, and
// 0xFFFFFFFE00000000 * 2^-33 gives 2^31 - 1.
Extended Bits(uint16_t signExponent, uint64_t significand) {
  return Extended::FromBits(signExponent, significand);
}

// Copies the representation, so that -0 and +0, equal as floats, stay distinct in a comparison.
uint32_t FloatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Results worked out by hand, which hold on every machine: the roundings
// that decide ties, underflow and overflow, and the signs of zero.
TEST(Extended, KnownResults) {
  // The third is rounded up in its last bit, so three times it is 1 + 2^-65 before rounding. That
  // is a quarter of an ulp above 1, and the product returns to exactly 1.
  const Extended one = 1, third = Extended(1) / 3;
  // An ulp of 1 is 2^-63, so 0x3FBF with kOne, which is 2^-64, is exactly half of one and forces a
  // tie. Just below 1 the ulp is 2^-64, which makes 0x3FBD, or 2^-66, a quarter of it.
  const struct {
    const char* what;
    Extended got, want;
  } cases[] = {
      {"1/3", third, Bits(0x3FFD, 0xAAAAAAAAAAAAAAAB)},
      {"1/10", Extended(1) / 10, Bits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},
      {"6/5", Extended(6) / 5, Bits(0x3FFF, 0x999999999999999A)},
      {"3 * 1/3", third * 3, one},
      {"1 + half an ulp: even, down", one + Bits(0x3FBF, kOne), one},
      {"1 + ulp + half an ulp: even, up", Bits(0x3FFF, kOne + 1) + Bits(0x3FBF, kOne),
       Bits(0x3FFF, kOne + 2)},
      {"1 + a little over half an ulp", one + Bits(0x3FBF, kOne + 1), Bits(0x3FFF, kOne + 1)},
      {"1 - a quarter ulp below it", one - Bits(0x3FBD, kOne), one},
      {"2^31 - 1 exactly", Extended(INT32_MAX), Bits(0x401D, 0xFFFFFFFE00000000)},
      {"-2^31 exactly", Extended(INT32_MIN), Bits(0xC01E, kOne)},
      {"smallest denormal / 2: tie to zero", Bits(0, 1) / 2, Bits(0, 0)},
      {"smallest denormal * 3/4: up", Bits(0, 1) * (Extended(3) / 4), Bits(0, 1)},
      {"smallest normal - smallest denormal", Bits(1, kOne) - Bits(0, 1), Bits(0, kOne - 1)},
      {"largest denormal + smallest", Bits(0, kOne - 1) + Bits(0, 1), Bits(1, kOne)},
      {"half a denormal below the smallest normal: even, up to it",
       Bits(1, kOne) * Bits(0x3FFE, ~uint64_t{0}), Bits(1, kOne)},
      {"largest * 2 overflows", Bits(0x7FFE, ~uint64_t{0}) * 2, Bits(0x7FFF, kOne)},
      {"-0 + -0", Extended(-0.0f) + Extended(-0.0f), Bits(0x8000, 0)},
      {"1 - 1 is +0", one - one, Bits(0, 0)},
      {"-1 * 0", Extended(-1) * 0, Bits(0x8000, 0)},
      {"1 / -0", one / Extended(-0.0f), Bits(0xFFFF, kOne)},
      {"float subnormal exactly", Extended(test::FloatOfBits(1)), Bits(0x3F6A, kOne)},
  };
  for (const auto& c : cases) EXPECT_TRUE(SameValue(c.got, c.want)) << c.what;
  // Infinity minus infinity, 0/0 and infinity times 0 have no value. IsNaN has to ask, since a NaN
  // is not equal even to itself.
  EXPECT_TRUE(IsNaN(Bits(0x7FFF, kOne) - Bits(0x7FFF, kOne)));
  EXPECT_TRUE(IsNaN(Extended(0) / 0));
  EXPECT_TRUE(IsNaN(Bits(0x7FFF, kOne) * 0));
}

// The 64-bit significand must reach 24 bits in a single rounding. 0x3F69 with kOne is 2^-150, half
// the smallest subnormal 2^-149, and the tie goes to zero. The value halfway past the largest
// float also ties, and there even means infinity.
TEST(Extended, RoundsToFloatToNearestEven) {
  const struct {
    Extended x;
    uint32_t want;
  } cases[] = {
      {Extended(1) / 3, 0x3EAAAAAB},
      {Extended(16777217), 0x4B800000},                // 2^24 + 1: tie, to even
      {Extended(16777219), 0x4B800002},                // 2^24 + 3: tie, to even (up)
      {Bits(0x3F69, kOne), 0x00000000},                // half the smallest subnormal: to 0
      {Bits(0x3F69, kOne + 1), 0x00000001},            // a little more: up
      {Bits(0x3F80, 0xFFFFFFFFFFFFFFFF), 0x00800000},  // the largest subnormal rounds up to normal
      {Bits(0x407E, 0xFFFFFF8000000000), 0x7F800000},  // halfway past the largest float
      {Bits(0x8000, 0), 0x80000000},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatBits(static_cast<float>(c.x)), c.want) << c.want;
}

TEST(Extended, ComparesAndTruncates) {
  const Extended nan = Extended(0) / 0;
  EXPECT_TRUE(Extended(-0.0f) == Extended(0));
  EXPECT_FALSE(Extended(-0.0f) < Extended(0));
  EXPECT_TRUE(Extended(-2) < Extended(-1));
  EXPECT_TRUE(Bits(0, 1) > Extended(0));
  // A comparison with NaN is false whichever operator is used, so the whole disjunction must be
  // false.
  EXPECT_FALSE(nan == nan || nan < 1 || nan > 1 || nan <= nan);
  // The fraction is dropped towards zero before the range is judged: 2147483647.9 still fits,
  // while 2147483648 does not. Infinity and NaN give no value.
  const struct {
    Extended x;
    std::optional<int32_t> want;
  } cases[] = {
      {Extended(INT32_MAX) + Extended(9) / 10, INT32_MAX},
      {Extended(INT32_MAX) + 1, std::nullopt},
      {Extended(INT32_MIN) - Extended(9) / 10, INT32_MIN},
      {Extended(INT32_MIN) - 1, std::nullopt},
      {Extended(-7) / 2, -3},
      {Bits(0x8000, 0), 0},
      {Bits(0x7FFF, kOne), std::nullopt},
      {nan, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncateToInt32(c.x), c.want);
}

constexpr int kRandomOperations = 3'000'000;

TEST(Extended, ArithmeticMatchesTheFloatingPointUnit) {
  if (!test::kHasX87) GTEST_SKIP() << test::kWithoutX87;
  test::ExtendedOperands operands(17);
  for (int i = 0; i < kRandomOperations; ++i) {
    const Extended a = operands.Next();
    // Odd rounds derive b from a and even rounds draw it independently, so related and unrelated
    // pairs go through the same checks.
    const Extended b = i % 2 ? operands.Near(a) : operands.Next();
    const long double x = test::ToLongDouble(a), y = test::ToLongDouble(b);
    // Evaluated only when an assertion fails. It prints the raw parts, from which Bits can rebuild
    // the failing pair.
    const auto hex = [&] {
      return ::testing::Message() << std::hex << a.signExponent << ":" << a.significand << " "
                                  << b.signExponent << ":" << b.significand;
    };
    ASSERT_TRUE(SameValue(a + b, test::FromLongDouble(x + y))) << "+ " << hex();
    ASSERT_TRUE(SameValue(a - b, test::FromLongDouble(x - y))) << "- " << hex();
    ASSERT_TRUE(SameValue(a * b, test::FromLongDouble(x * y))) << "* " << hex();
    ASSERT_TRUE(SameValue(a / b, test::FromLongDouble(x / y))) << "/ " << hex();
    ASSERT_EQ(a < b, x < y) << "< " << hex();
    ASSERT_EQ(a == b, x == y) << "== " << hex();
    ASSERT_TRUE(SameValue(static_cast<float>(a), static_cast<float>(x))) << "float " << hex();
  }
}

TEST(Extended, ConversionsMatchTheFloatingPointUnit) {
  if (!test::kHasX87) GTEST_SKIP() << test::kWithoutX87;
  std::mt19937_64 random(5);
  for (int i = 0; i < kRandomOperations; ++i) {
    uint32_t bits = static_cast<uint32_t>(random());
    // Clears the exponent field and keeps sign and fraction. Random bits alone would give such a
    // value only once in 256.
    if (i % 4 == 0) bits &= 0x807FFFFF;  // zeros and subnormals
    const float f = test::FloatOfBits(bits);
    ASSERT_TRUE(SameValue(Extended(f), test::FromLongDouble(f))) << std::hex << bits;
    // Every eighth integer lies in -2 to 2. The subtraction is unsigned and wraps, so a remainder
    // of 0 becomes 2^64 - 2, which the cast turns into -2.
    const int32_t n = static_cast<int32_t>(i % 8 == 0 ? random() % 5 - 2 : random());
    ASSERT_TRUE(SameValue(Extended(n), test::FromLongDouble(n))) << n;
  }
  test::ExtendedOperands operands(23);
  for (int i = 0; i < kRandomOperations; ++i) {
    // Around the 32-bit range and around whole numbers: exponents 2^-2 to 2^33.
    Extended a = operands.Next();
    if (i % 2) {
      a.signExponent = static_cast<uint16_t>((a.signExponent & 0x8000) | (16381 + i % 36));
      // With a nonzero exponent the leading bit must be set, or the x87 would treat the pattern as
      // an invalid operand.
      a.significand |= kOne;
    }
    // The range test looks at the truncated value, so INT32_MAX + 0.9 counts as inside. NaN fails
    // both comparisons and yields nullopt, and the cast runs only for values that int32_t can
    // hold.
    const long double t = std::trunc(test::ToLongDouble(a));
    const std::optional<int32_t> want = t >= INT32_MIN && t <= INT32_MAX
                                            ? std::optional<int32_t>(static_cast<int32_t>(t))
                                            : std::nullopt;
    ASSERT_EQ(TruncateToInt32(a), want) << std::hex << a.signExponent << ":" << a.significand;
  }
}

// A quotient of two exact integers is rounded once, as is a long double literal, so the two must
// agree. A plain 0.1 would already have been cut to double's 53 bits.
TEST(Extended, ConstantsAreTheLiteralsRounded) {
  if (!test::kHasX87) GTEST_SKIP() << test::kWithoutX87;
  EXPECT_TRUE(SameValue(Extended(1) / 10, test::FromLongDouble(0.1L)));
  EXPECT_TRUE(SameValue(Extended(6) / 5, test::FromLongDouble(1.2L)));
}

}  // namespace
}  // namespace qrk
