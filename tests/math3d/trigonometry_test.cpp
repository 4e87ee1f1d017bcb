/*
 * Tests Sin, Cos and ArcTan for exact float results. A table of difficult inputs and the special
 * values needs no reference library and runs everywhere; a wider sample is then compared with
 * glibc where that is present. Results are mostly compared as bit patterns, so an error of one
 * unit in the last place fails.
 */
#include "math3d/trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/reference_arithmetic.h"

namespace qrk {
namespace {

// Going through memcpy avoids the undefined behaviour of reading a float through an integer
// pointer.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float FloatOf(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Inputs whose results lie within a hair of a rounding boundary, where a
// double estimate cannot decide: x, then the bits of sin, cos and atan.
constexpr uint32_t kHardCases[][4] = {
    {0xb9e89767, 0xb9e89767, 0x3f7ffffe, 0xb9e89766},
    {0xba5352c7, 0xba5352c5, 0x3f7ffffb, 0xba5352c4},
    {0xbb6e7f51, 0xbb6e7f2f, 0x3f7fff91, 0xbb6e7f0c},
    {0xbc62eda4, 0xbc62ebc8, 0x3f7ff9b7, 0xbc62e9ed},
    {0xbd568332, 0xbd566a18, 0x3f7fa625, 0xbd565112},
    {0xbe5c11ed, 0xbe5a613f, 0x3f7a1c5a, 0xbe58c5d5},
    {0xbef3830f, 0xbeea6f45, 0x3f63966a, 0xbee34ccd},
    {0xbfa0fa4e, 0xbf738cb1, 0x3e9dba98, 0xbf662685},
    {0x7f58cad9, 0xbf315ecf, 0x3f3898a1, 0x3fc90fdb},
    {0xb97ffffd, 0xb97ffffd, 0x3f800000, 0xb97ffffd},
    {0xb9ddb3d8, 0xb9ddb3d8, 0x3f7ffffe, 0xb9ddb3d7},
    {0xbab22b21, 0xbab22b1d, 0x3f7ffff1, 0xbab22b1a},
    {0xbb434e12, 0xbb434dff, 0x3f7fffb5, 0xbb434dec},
    {0xbcaebcc6, 0xbcaeb962, 0x3f7ff118, 0xbcaeb5fe},
    {0xbdd00f5d, 0xbdcfb3ca, 0x3f7eae18, 0xbdcf593f},
    {0xbec84635, 0xbec334ba, 0x3f6ca9e2, 0xbebee7e9},
    {0xbf46459d, 0xbf33092a, 0x3f36fb3b, 0xbf28b40e},
    {0x7f55cdd2, 0x3f185883, 0x3f4dbc16, 0x3fc90fdb},
    {0xb9b89ba2, 0xb9b89ba2, 0x3f7fffff, 0xb9b89ba2},
    {0xbaac434b, 0xbaac4348, 0x3f7ffff2, 0xbaac4344},
    {0xbb67fc17, 0xbb67fbf7, 0x3f7fff97, 0xbb67fbd8},
    {0xbcc0e476, 0xbcc0dfe6, 0x3f7fedd5, 0xbcc0db57},
    {0xbd816cbd, 0xbd8156b0, 0x3f7f7d2e, 0xbd8140bd},
    {0xbe0d2649, 0xbe0cb3f8, 0x3f7d9263, 0xbe0c4401},
    {0xbf89058c, 0xbf609f5d, 0x3ef59b71, 0xbf51c5ec},
    {0xbfec5266, 0xbf765928, 0xbe8b4344, 0xbf8985e5},
    {0x4c70052d, 0xbf7f3acb, 0xbd9ec277, 0x3fc90fdb},
};

TEST(Trigonometry, HardCasesAndSpecialValues) {
  for (const auto& c : kHardCases) {
    const float x = FloatOf(c[0]);
    EXPECT_EQ(Bits(Sin(x)), c[1]) << std::hex << c[0];
    EXPECT_EQ(Bits(Cos(x)), c[2]) << std::hex << c[0];
    EXPECT_EQ(Bits(ArcTan(x)), c[3]) << std::hex << c[0];
  }
  // Both functions are odd and must keep the sign of zero. Comparing as floats would let +0 pass.
  EXPECT_EQ(Bits(Sin(-0.0f)), 0x80000000u);
  EXPECT_EQ(Bits(ArcTan(-0.0f)), 0x80000000u);
  EXPECT_EQ(Cos(0.0f), 1.0f);
  // The float nearest pi/2, bits 0x3fc90fdb, which the table also expects for its very large
  // positive inputs.
  EXPECT_EQ(ArcTan(INFINITY), 1.5707964f);
  EXPECT_EQ(ArcTan(-INFINITY), -1.5707964f);
  // Sine and cosine have no limit at infinity, so NaN is the only answer there, whereas the
  // arctangent has one.
  for (float special : {INFINITY, -INFINITY, NAN}) {
    EXPECT_TRUE(std::isnan(Sin(special)));
    EXPECT_TRUE(std::isnan(Cos(special)));
  }
  EXPECT_TRUE(std::isnan(ArcTan(NAN)));
}

// The exhaustive check (tests/math3d/trigonometry_exhaustive_test.cpp)
// covers every float; this one a spread of them, in the default run.
TEST(Trigonometry, MatchesGlibcOnASpreadOfFloats) {
  if (!test::kHasGlibc) GTEST_SKIP() << "glibc's functions are the reference";
  // Gives about 1.05 million inputs. Because the stride is odd, the low bits change from one input
  // to the next; a step of 4096 would leave the low 12 bits zero throughout.
  const uint64_t kStride = 4099;
  // The counter needs 64 bits: a 32-bit one would wrap round before reaching 2^32, and the loop
  // would not end.
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += kStride) {
    const float x = FloatOf(static_cast<uint32_t>(bits));
    ASSERT_TRUE(test::SameAsGlibc(x)) << std::hex << bits;
  }
}

}  // namespace
}  // namespace qrk
