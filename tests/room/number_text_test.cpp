/*
 * Runs tables of texts through the whole-number reader and the real-number reader and checks the
 * result code, the value when the text is accepted, and the index reported as the fault when it is
 * not. In rows that expect a failure the value field is only a filler and is not compared.
 */
#include "room/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qrk {
namespace {

// The accepted form is spaces, a sign, $ for hexadecimal, then digits up to the very end. The
// order counts: "-$10" is -16 while "$-5" is refused, and neither a tab in front nor a space
// behind is allowed.
TEST(ParseNumberText, Table) {
  struct Case {
    const char* text;
    NumberText result;
    int32_t value;
  };
  // Hexadecimal may fill all 32 bits and is taken as a bit pattern, so $FFFFFFFF is -1, whereas
  // decimal stops at 2147483647.
  const Case cases[] = {
      {"40", NumberText::kOk, 40},
      {" 40", NumberText::kOk, 40},
      {"+40", NumberText::kOk, 40},
      {"$28", NumberText::kOk, 40},
      {"$f", NumberText::kOk, 15},
      {"$F", NumberText::kOk, 15},
      {"-$10", NumberText::kOk, -16},
      {"05", NumberText::kOk, 5},
      {" 5", NumberText::kOk, 5},
      {"-2147483648", NumberText::kOk, INT32_MIN},
      {"2147483647", NumberText::kOk, INT32_MAX},
      {"$FFFFFFFF", NumberText::kOk, -1},
      {"2147483648", NumberText::kOutOfRange, 0},
      {"99999999999999999999", NumberText::kOutOfRange, 0},
      {"$100000000", NumberText::kOutOfRange, 0},
      {"40x", NumberText::kNotANumber, 0},
      {"4 0", NumberText::kNotANumber, 0},
      {"5 ", NumberText::kNotANumber, 0},
      {"1F", NumberText::kNotANumber, 0},
      {"", NumberText::kNotANumber, 0},
      {"  ", NumberText::kNotANumber, 0},
      {"+", NumberText::kNotANumber, 0},
      {"-", NumberText::kNotANumber, 0},
      {"$", NumberText::kNotANumber, 0},
      {"$-5", NumberText::kNotANumber, 0},
      {"\t5", NumberText::kNotANumber, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No row expects 12345, so a reader that reports success without storing a value fails.
    int32_t v = 12345;
    EXPECT_EQ(ParseNumberText(c.text, v), c.result);
    if (c.result == NumberText::kOk) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(ParseRealText, Table) {
  struct Case {
    const char* text;
    NumberText result;
    float value;
  };
  // The two ends of the range differ: 1e-50 is too small for a float and is accepted as zero, but
  // 1e39 lies above the largest float, about 3.4e38, and is refused.
  const Case cases[] = {
      {"0.8", NumberText::kOk, 0.8f},
      {"-0.5", NumberText::kOk, -0.5f},
      {"+2", NumberText::kOk, 2.0f},
      {"1e-3", NumberText::kOk, 1e-3f},
      {"1.5E+2", NumberText::kOk, 150.0f},
      {"5.", NumberText::kOk, 5.0f},
      {".5", NumberText::kOk, 0.5f},
      // Correctly rounded: the nearest single, not the nearest double rounded again.
      {"0.100000001490116119384765625", NumberText::kOk, 0.1f},
      {"1e-50", NumberText::kOk, 0.0f},
      {"1e-45", NumberText::kOk, 1e-45f},
      {"1e39", NumberText::kOutOfRange, 0},
      {"1e400", NumberText::kOutOfRange, 0},
      {"abc", NumberText::kNotANumber, 0},
      {"1,5", NumberText::kNotANumber, 0},
      {"1e", NumberText::kNotANumber, 0},
      {"e5", NumberText::kNotANumber, 0},
      {".", NumberText::kNotANumber, 0},
      {"--1", NumberText::kNotANumber, 0},
      {"inf", NumberText::kNotANumber, 0},
      {"nan", NumberText::kNotANumber, 0},
      {"0x10", NumberText::kNotANumber, 0},
      {"$10", NumberText::kNotANumber, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float v = 12345;
    EXPECT_EQ(ParseRealText(c.text, v), c.result);
    if (c.result == NumberText::kOk) {
      EXPECT_EQ(v, c.value);
    }
  }
  float negativeZero = 1;
  ASSERT_EQ(ParseRealText("-0", negativeZero), NumberText::kOk);
  // An equality check would not do here, because -0 equals 0.
  EXPECT_TRUE(std::signbit(negativeZero));
}

// Where a text goes wrong: the first character that cannot belong, the end
// when a digit is missing, the number's start when it is too large.
TEST(NumberTextFault, PointsAtTheCharacterAtFault) {
  struct Case {
    const char* text;
    bool real;
    size_t fault;
  };
  // Indices count from the start of the text, leading spaces included: " 2147483648" gives 1,
  // where the digits begin, and "-$100000000" gives 0, as the sign belongs to the number. "1e"
  // lacks a digit and gives its length, 2.
  const Case cases[] = {
      {"5 ", false, 1},          {"1F", false, 1},          {"10.5", false, 2}, {"  ", false, 2},
      {"+", false, 1},           {"$", false, 1},           {"$1G", false, 2},  {"x1", false, 0},
      {" 2147483648", false, 1}, {"-$100000000", false, 0}, {"0,8", true, 1},   {"1e", true, 2},
      {"1e+x", true, 3},         {"--1", true, 1},          {".", true, 0},     {"inf", true, 0},
      {"1e40", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Lies beyond the end of every text in the table, so a fault that is never set cannot pass.
    size_t fault = 99;
    int32_t whole = 0;
    float real = 0;
    if (c.real) {
      EXPECT_NE(ParseRealText(c.text, real, &fault), NumberText::kOk);
    } else {
      EXPECT_NE(ParseNumberText(c.text, whole, &fault), NumberText::kOk);
    }
    EXPECT_EQ(fault, c.fault);
  }
}

}  // namespace
}  // namespace qrk
