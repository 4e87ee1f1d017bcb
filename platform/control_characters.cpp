#include "platform/control_characters.h"

namespace qrk {

std::string ControlCharacterText(uint8_t c) {
  if (c == '\t') return "\\t";
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
}

std::string ShowControlCharacters(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto code = static_cast<uint8_t>(c);
    shown += IsControlCharacter(code) ? ControlCharacterText(code) : std::string(1, c);
  }
  return shown;
}

}  // namespace qrk
