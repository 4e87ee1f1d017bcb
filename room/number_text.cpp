/*
 * Reads number texts in one strict left-to-right scan that must use up the whole text. Integers
 * are built digit by digit with the range tested at each step; reals are only taken apart here and
 * passed to NearestFloat as one digit string and a power of ten, so rounding happens once. The
 * output value is written just before success is returned, so after a failure it keeps what the
 * caller put there.
 */
#include "room/number_text.h"

#include <algorithm>
#include <string>

#include "room/float_text.h"

namespace qrk {

namespace {

// Clamping after each exponent digit keeps the running value small, so a very long exponent cannot
// overflow int64_t.
constexpr int64_t kExponentLimit = 1000000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How many decimal digits start text at i.
size_t Digits(std::string_view text, size_t i) {
  size_t n = 0;
  while (i + n < text.size() && IsDigit(text[i + n])) ++n;
  return n;
}

NumberText Fail(NumberText result, size_t at, size_t* fault) {
  if (fault) *fault = at;
  return result;
}

}  // namespace

NumberText ParseNumberText(std::string_view text, int32_t& value, size_t* fault) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i < text.size() && text[i] == '$') {
    ++i;
    if (i == text.size()) return Fail(NumberText::kNotANumber, i, fault);
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
      const int d = HexDigit(text[i]);
      if (d < 0) return Fail(NumberText::kNotANumber, i, fault);
      v = v * 16 + static_cast<uint64_t>(d);
      if (v > 0xFFFFFFFFu) return Fail(NumberText::kOutOfRange, start, fault);
    }
    // Negation wraps modulo 2^32: -$1 becomes FFFFFFFF and so reads as -1, just as $FFFFFFFF does.
    const uint32_t bits = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    value = static_cast<int32_t>(bits);
    return NumberText::kOk;
  }
  if (i == text.size()) return Fail(NumberText::kNotANumber, i, fault);
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return Fail(NumberText::kNotANumber, i, fault);
    v = v * 10 + (text[i] - '0');
    // 2147483648 passes here because the sign is not applied yet: with a minus it is the smallest
    // int32_t, without one the check after the loop refuses it.
    if (v > int64_t{1} << 31) return Fail(NumberText::kOutOfRange, start, fault);
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return Fail(NumberText::kOutOfRange, start, fault);
  value = static_cast<int32_t>(v);
  return NumberText::kOk;
}

NumberText ParseRealText(std::string_view text, float& value, size_t* fault) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t body = i;
  const size_t whole = Digits(text, i);
  std::string digits(text.substr(i, whole));
  i += whole;
  size_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    fraction = Digits(text, ++i);
    digits += text.substr(i, fraction);
    i += fraction;
  }
  // whole is 0 here, so the fault is the character after any sign; "." fails, while "5." and ".5"
  // pass.
  if (whole + fraction == 0) return Fail(NumberText::kNotANumber, body + whole, fault);
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const size_t length = Digits(text, i);
    if (length == 0) return Fail(NumberText::kNotANumber, i, fault);
    // Far beyond any float's range, a larger exponent changes nothing.
    for (size_t k = 0; k < length; ++k) {
      exponent = std::min<int64_t>(exponent * 10 + (text[i + k] - '0'), kExponentLimit);
    }
    if (negativeExponent) exponent = -exponent;
    i += length;
  }
  if (i != text.size()) return Fail(NumberText::kNotANumber, i, fault);

  float v = 0;
  // Each fraction digit lowers the power by one: 12.5e1 gives digits 125 and exponent 1 - 1 = 0,
  // hence 125.
  if (!NearestFloat(digits, exponent - static_cast<int64_t>(fraction), v)) {
    return Fail(NumberText::kOutOfRange, 0, fault);
  }
  value = negative ? -v : v;
  return NumberText::kOk;
}

}  // namespace qrk
