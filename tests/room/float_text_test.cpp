// Our float text against the C++ library's: every build must write and read
// exactly what std::to_chars and std::from_chars do natively. A sample here;
// float_text_exhaustive checks all 2^32 floats.
#include "room/float_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "room/float_bits.h"
#include "room/number_text.h"

namespace qrk {
namespace {

std::string LibraryText(float v) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, end);
}

TEST(ShortestFloatText, EdgeValues) {
  const float cases[] = {0.0f,        -0.0f,         1.0f,         -1.5f,        0.1f,  1e-4f,
                         1e-5f,       1.5e-5f,       123456.0f,    1234567.0f,   1e10f, 16777216.0f,
                         16777217.0f, 4294967296.0f, 123456792.0f, 1.5e13f,      1e14f, 1e15f,
                         FLT_MAX,     -FLT_MAX,      FLT_MIN,      FLT_TRUE_MIN, 0.8f,  INFINITY,
                         -INFINITY,   NAN,           -NAN,         96.0f,        -0.05f};
  for (float v : cases) EXPECT_EQ(ShortestFloatText(v), LibraryText(v)) << std::hexfloat << v;
}

TEST(ShortestFloatText, SampleOfAllFloats) {
  // Every 4099th bit pattern (all exponents and both signs), then random ones.
  std::mt19937 random(17);
  int mismatches = 0;
  for (uint64_t i = 0; i < 2'000'000 && mismatches < 10; ++i) {
    const uint32_t bits = i < 1'048'000 ? static_cast<uint32_t>(i * 4099) : random();
    const float v = FloatFromBits(bits);
    const std::string ours = ShortestFloatText(v);
    if (ours != LibraryText(v)) {
      ++mismatches;
      ADD_FAILURE() << std::hex << bits << ": " << ours << " instead of " << LibraryText(v);
    }
  }
}

// What the library reads from digits x 10^exponent: false when out of range
// upward; a value too small for a float is out of range there and zero here.
bool LibraryNearest(const std::string& digits, int64_t exponent, float& value) {
  const std::string text = digits + "e" + std::to_string(exponent);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc::result_out_of_range) return true;
  if (std::strtod(text.c_str(), nullptr) >= 1.0) return false;
  value = 0;
  return true;
}

// The digits and exponent of a double written with `precision` digits after
// the point (exactly, for a float's halfway point, with enough of them).
void DecimalOf(double v, int precision, std::string& digits, int64_t& exponent) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision, v);
  const std::string text = buffer;
  const size_t e = text.find('e');
  digits = text.substr(0, 1) + (precision > 0 ? text.substr(2, e - 2) : "");
  exponent = std::stoll(text.substr(e + 1)) - precision;
}

// digits x 10 - 1, in decimal digits.
std::string TimesTenLessOne(std::string digits) {
  digits += '0';
  size_t i = digits.size() - 1;
  while (digits[i] == '0') digits[i--] = '9';
  --digits[i];
  return digits;
}

class NearestFloatTest : public ::testing::Test {
 protected:
  void Check(const std::string& digits, int64_t exponent) {
    float ours = -7, library = -7;
    const bool ok = NearestFloat(digits, exponent, ours);
    const bool libraryOk = LibraryNearest(digits, exponent, library);
    if (ok != libraryOk || (ok && FloatBits(ours) != FloatBits(library))) {
      if (++mismatches_ <= 10) {
        ADD_FAILURE() << digits << "e" << exponent << ": " << ok << " " << ours << " instead of "
                      << libraryOk << " " << library;
      }
    }
  }
  int mismatches_ = 0;
};

TEST_F(NearestFloatTest, EdgesOfTheRange) {
  // Around half the smallest subnormal, the largest float and the rounding
  // to infinity, the normal range's start, and digits far beyond what counts.
  const std::string digits[] = {"0",
                                "000",
                                "1",
                                "5",
                                "7",
                                "14",
                                "70064923216240862",
                                "70064923216240861",
                                "34028235",
                                "340282357",
                                "3402823466385288598",
                                "340282356779733661637539395458142568448",
                                "340282356779733661637539395458142568447",
                                "11754943508222875",
                                "1175494280757364291",
                                std::string(500, '9')};
  for (const std::string& d : digits) {
    for (int64_t e : {-600, -170, -63, -62, -61, -46, -45, -44, -1, 0, 1, 22, 30, 31, 38, 39}) {
      Check(d, e);
    }
  }
}

TEST_F(NearestFloatTest, HalfwayPointsAndTheirNeighbours) {
  std::mt19937 random(5);
  for (int i = 0; i < 200'000 && mismatches_ < 10; ++i) {
    // Positive finite floats, the lowest exponents (subnormals) twice as often.
    uint32_t bits = random() & 0x7F7FFFFF;
    if (i % 3 == 0) bits &= 0x00FFFFFF;
    const double low = FloatFromBits(bits), high = FloatFromBits(bits + 1);
    std::string digits;
    int64_t exponent;
    DecimalOf((low + high) / 2, 120, digits, exponent);  // exact
    Check(digits, exponent);
    Check(digits + "1", exponent - 1);                                  // just above
    Check(TimesTenLessOne(digits), exponent - 1);                       // just below
    DecimalOf(low, static_cast<int>(random() % 12), digits, exponent);  // a few digits
    Check(digits, exponent);
  }
}

TEST_F(NearestFloatTest, LongRandomDigits) {
  std::mt19937 random(9);
  for (int i = 0; i < 20'000 && mismatches_ < 10; ++i) {
    std::string digits(random() % 300 + 1, '0');
    for (char& c : digits) c = static_cast<char>('0' + random() % 10);
    Check(digits, static_cast<int64_t>(random() % 120) - 80 - static_cast<int64_t>(digits.size()));
  }
}

TEST(ParseRealText, ReadsBackEveryShortestText) {
  for (uint64_t i = 0; i < 1'000'000; ++i) {
    const float v = FloatFromBits(static_cast<uint32_t>(i * 4409));
    if (!std::isfinite(v)) continue;
    float back = 0;
    ASSERT_EQ(ParseRealText(ShortestFloatText(v), back), NumberText::kOk) << ShortestFloatText(v);
    ASSERT_EQ(FloatBits(back), FloatBits(v)) << ShortestFloatText(v);
  }
}

TEST(ParseRealText, HugeExponentsAreOutOfRangeOrZero) {
  float v = 1;
  EXPECT_EQ(ParseRealText("1e99999999999999999999999", v), NumberText::kOutOfRange);
  EXPECT_EQ(ParseRealText("1e-99999999999999999999999", v), NumberText::kOk);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(ParseRealText("0e99999999999999999999999", v), NumberText::kOk);
  EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace qrk
