#pragma once
// How the room tool reads numbers written as text.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qrk {

enum class NumberText { kOk, kNotANumber, kOutOfRange };

// The number-text rule: leading spaces, an optional "+" or "-", then decimal
// digits or "$" and hexadecimal digits, and nothing after. Decimal values
// must fit a signed 32-bit integer; hexadecimal ones 32 bits, read as the
// signed 32-bit number of that bit pattern.
//
// Both parsers can tell where a text goes wrong: fault receives the index
// of the first character that cannot belong to the number (the text's size
// when it ends too early), or of the number's start when it is out of range.
NumberText ParseNumberText(std::string_view text, int32_t& value, size_t* fault = nullptr);

// A decimal real: an optional sign, digits with an optional point and
// fraction, an optional exponent; rounded correctly to single precision.
// Values too small for single precision become zero; too large ones are out
// of range.
NumberText ParseRealText(std::string_view text, float& value, size_t* fault = nullptr);

}  // namespace qrk
