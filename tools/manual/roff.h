#pragma once
// Text as the man macros of roff take it.
#include <string>
#include <string_view>

namespace qrk {

// Plain text in roff: backslashes and minus signs escaped, and a line
// that would start with a control character made safe.
std::string RoffText(std::string_view text);

// An option as a man page sets it: its name bold, its value in italics.
std::string RoffOption(std::string_view name, std::string_view value);

}  // namespace qrk
