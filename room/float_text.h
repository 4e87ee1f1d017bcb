#pragma once
// Single-precision reals as decimal text and back, computed here rather
// than by the C++ library, so that every build (the web build's library has
// neither std::to_chars nor std::from_chars for floats) writes and reads the
// same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qrk {

// The shortest text that reads back as v, exactly as std::to_chars(first,
// last, v) writes it: fixed notation unless scientific ("1e-05") is shorter,
// a whole number in fixed notation written exactly, "inf", "nan" and
// their negatives.
std::string ShortestFloatText(float v);

// The most characters of that text ("-1.17549435e-38").
inline constexpr size_t kFloatTextMost = 15;

// The same text at out, which has room for kFloatTextMost characters;
// returns its end. For text in bulk, with no string of its own.
char* WriteShortestFloat(float v, char* out);

// The single-precision value nearest to digits x 10^exponent (ties to the
// even one), digits being decimal digits only (leading zeros allowed, none
// at all meaning 0). False when it rounds beyond the largest finite float;
// values too small for a float become zero.
bool NearestFloat(std::string_view digits, int64_t exponent, float& value);

}  // namespace qrk
