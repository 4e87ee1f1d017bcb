#pragma once
// Text laid out in lines of the editor's screen: shortened to a width, or
// wrapped at spaces into a few lines, so that nothing runs off the page.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qrk {

// The text, or as much of it as fits with "..." after it.
std::string ShortenText(std::string_view text, size_t width);

// The text in lines of at most width characters, broken at spaces (a word
// longer than a line is broken where it must be); past maxLines the last
// line is shortened.
std::vector<std::string> WrapText(std::string_view text, size_t width, size_t maxLines);

}  // namespace qrk
