#pragma once
// Control characters in what a message quotes of a file, written out as an
// editor's escapes, so that a NUL or an Esc in a line shows instead of
// vanishing or acting on the terminal.
#include <cstdint>
#include <string>
#include <string_view>

namespace qrk {

// A byte below 32, or 127.
constexpr bool IsControlCharacter(uint8_t c) { return c < 32 || c == 127; }
// "\t" for a tab, else "\x" and the byte's two hexadecimal digits ("\x00").
std::string ControlCharacterText(uint8_t c);
// text with every control character written so, other bytes as they are.
std::string ShowControlCharacters(std::string_view text);

}  // namespace qrk
