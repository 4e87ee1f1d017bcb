#include "playtest/rotations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/support/reference_arithmetic.h"

namespace qrk {
namespace {

TEST(AddRotation, StepsAreTheLiteralsRounded) {
  if (!test::kHasX87) GTEST_SKIP() << test::kWithoutX87;
  EXPECT_TRUE(test::SameValue(kRotationStep, test::FromLongDouble(0.1L)));
  EXPECT_TRUE(
      test::SameValue(kHalfTurn, test::FromLongDouble(3.14159265358979323846264338327950288L)));
}

// The turns the keys, the arrows, Ins and mouse drags add, to pending
// values as they build up in play and to any float at all, against the
// same sums on the x87.
TEST(AddRotation, MatchesTheFloatingPointUnit) {
  if (!test::kHasX87) GTEST_SKIP() << test::kWithoutX87;
  std::mt19937_64 random(4);
  float pending = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    if (i % 1000 == 0) {
      const uint32_t bits = static_cast<uint32_t>(random());
      std::memcpy(&pending, &bits, sizeof pending);
    }
    const int sign = random() % 2 ? 1 : -1;
    const int16_t moved = static_cast<int16_t>(random());
    Extended change;
    long double reference;
    switch (random() % 3) {
      case 0:
        change = sign * kRotationStep;
        reference = sign * 0.1L;
        break;
      case 1:
        change = kHalfTurn;
        reference = 3.14159265358979323846264338327950288L;
        break;
      default:
        change = Extended(sign) * moved / 100;
        reference = sign * 1.0L * moved / 100.0L;
        break;
    }
    const float before = pending;
    const float want = static_cast<float>(before + reference);
    AddRotation(pending, change);
    ASSERT_TRUE(test::SameValue(pending, want)) << before << " " << static_cast<double>(reference);
    if (std::isnan(pending) || std::fabs(pending) > 1e6f) pending = 0;
  }
}

}  // namespace
}  // namespace qrk
