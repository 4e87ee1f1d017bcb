#include "tools/manual/roff.h"

namespace qrk {

std::string RoffText(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

std::string RoffOption(std::string_view name, std::string_view value) {
  std::string out = "\\fB" + RoffText(name) + "\\fR";
  if (!value.empty()) out += " \\fI" + RoffText(value) + "\\fR";
  return out;
}

}  // namespace qrk
