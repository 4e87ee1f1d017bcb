#include "session/command_help.h"

#include <algorithm>

namespace qrk {

namespace {

constexpr size_t kWidth = 90;     // of the lines --help writes
constexpr size_t kMostName = 19;  // the widest option name that keeps its text beside it

// text's words in lines of at most kWidth, the first after first, the
// others after indent spaces.
std::string Wrapped(std::string_view text, std::string first, size_t indent) {
  std::string out = std::move(first);
  size_t lineStart = out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
  bool atStart = true;
  while (!text.empty()) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::string_view word = text.substr(0, text.find(' '));
    text.remove_prefix(word.size());
    if (!atStart && out.size() - lineStart + 1 + word.size() > kWidth) {
      out += "\n" + std::string(indent, ' ');
      lineStart = out.size() - indent;
    } else if (!atStart) {
      out += ' ';
    }
    out += word;
    atStart = false;
  }
  return out;
}

std::string OptionWords(const OptionHelp& o) {
  return std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
}

}  // namespace

std::string UsageText(const CommandHelp& help) {
  std::string words(help.arguments);
  for (const OptionHelp& o : help.options) words += " [" + OptionWords(o) + "]";
  // Bracketed options stay whole: their spaces do not break a line.
  std::string glued = words;
  bool inside = false;
  for (char& c : glued) {
    if (c == '[') inside = true;
    if (c == ']') inside = false;
    if (inside && c == ' ') c = '\x1f';
  }
  const std::string start =
      "Usage: qroomtool " + std::string(help.name) + (glued.empty() ? "" : " ");
  std::string text = Wrapped(glued, start, 9);
  std::replace(text.begin(), text.end(), '\x1f', ' ');
  std::string_view forms = help.otherForms;
  while (!forms.empty()) {
    const std::string_view line = forms.substr(0, forms.find('\n'));
    text += "\n       qroomtool " + std::string(help.name) + " " + std::string(line);
    forms.remove_prefix(std::min(forms.size(), line.size() + 1));
  }
  return text;
}

std::string HelpText(const CommandHelp& help) {
  std::string text = UsageText(help) + "\n";
  std::string_view paragraphs = help.description;
  while (!paragraphs.empty()) {
    const size_t end = paragraphs.find("\n\n");
    text += Wrapped(paragraphs.substr(0, end), "", 0) + "\n";
    if (end == std::string_view::npos) break;
    paragraphs.remove_prefix(end + 2);
  }
  size_t column = 10;  // as wide as -h, --help at least
  for (const OptionHelp& o : help.options) {
    column = std::max(column, std::min(OptionWords(o).size(), kMostName));
  }
  for (const OptionHelp& o : help.options) {
    std::string first = "  " + OptionWords(o);
    // A name too wide for the column has its text on the next line.
    if (first.size() + 2 > column + 5) {
      first += "\n" + std::string(column + 5, ' ');
    } else {
      first.resize(column + 5, ' ');
    }
    text += Wrapped(o.text, first, column + 5) + "\n";
  }
  std::string helpLine = "  -h, --help";
  helpLine.resize(std::max(helpLine.size() + 1, column + 5), ' ');
  return text + helpLine + "this help";
}

const OptionHelp* FindOption(const CommandHelp& help, std::string_view name) {
  for (const OptionHelp& o : help.options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

}  // namespace qrk
