#pragma once
// A text of at most 255 characters with its length, as the game stores its
// strings; plain data, so a zero-filled state holds the empty text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace qrk {

struct ShortString {
  uint8_t length;
  std::array<char, 255> chars;

  std::string_view View() const { return std::string_view(chars.data(), length); }
  void Assign(std::string_view text) {
    length = static_cast<uint8_t>(std::min<size_t>(text.size(), chars.size()));
    std::copy_n(text.data(), length, chars.data());
  }
  void Truncate(size_t n) {
    if (n < length) length = static_cast<uint8_t>(n);
  }
};

// The text without the spaces it ends in, as a room's name is shown apart
// from the padding of its record.
constexpr std::string_view WithoutTrailingSpaces(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace qrk
