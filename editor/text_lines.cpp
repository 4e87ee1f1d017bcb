#include "editor/text_lines.h"

namespace qrk {

namespace {

constexpr std::string_view kEllipsis = "...";

}  // namespace

std::string ShortenText(std::string_view text, size_t width) {
  if (text.size() <= width) return std::string(text);
  if (width <= kEllipsis.size()) return std::string(text.substr(0, width));
  return std::string(text.substr(0, width - kEllipsis.size())) + std::string(kEllipsis);
}

std::vector<std::string> WrapText(std::string_view text, size_t width, size_t maxLines) {
  std::vector<std::string> lines;
  while (!text.empty() && width > 0) {
    if (lines.size() + 1 == maxLines) {
      lines.push_back(ShortenText(text, width));
      break;
    }
    size_t cut = text.size();
    if (cut > width) {
      const size_t space = text.rfind(' ', width);
      cut = space != std::string_view::npos && space > 0 ? space : width;
    }
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

}  // namespace qrk
