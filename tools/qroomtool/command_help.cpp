#include "tools/qroomtool/command_help.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/machine.h"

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

std::span<const ToolCommand> ToolCommands() {
  static constexpr ToolCommand kCommands[] = {
      {kCheckHelp, ToolCheck},   {kListHelp, ToolList},       {kExtractHelp, ToolExtract},
      {kInitHelp, ToolInit},     {kReplaceHelp, ToolReplace}, {kSpritesHelp, ToolSprites},
      {kRenderHelp, ToolRender}, {kPlayHelp, ToolPlay},       {kEditHelp, ToolEdit},
      {kSolveHelp, ToolSolve},   {kSetupHelp, ToolSetup},
  };
  return kCommands;
}

std::string_view ToolVersion() { return QRK_VERSION; }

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

std::string ToolUsageText() {
  std::vector<std::pair<std::string, std::string_view>> lines;
  for (const ToolCommand& c : ToolCommands()) {
    std::string words = std::string(c.help.name);
    if (!c.help.arguments.empty()) words += " " + std::string(c.help.arguments);
    if (!c.help.options.empty()) words += " [options]";
    lines.emplace_back(words, c.help.summary);
  }
  lines.emplace_back("--version", "the version of qroomtool");
  lines.emplace_back("COMMAND --help", "what a command takes and does");
  size_t column = 0;
  for (const auto& [words, summary] : lines) column = std::max(column, words.size() + 2);
  std::string text = "Usage: qroomtool COMMAND [ARGUMENTS]";
  for (auto [words, summary] : lines) {
    words.resize(column, ' ');
    text += "\n  qroomtool " + words + std::string(summary);
  }
  return text;
}

const OptionHelp* FindOption(const CommandHelp& help, std::string_view name) {
  for (const OptionHelp& o : help.options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

WordsVerdict LookAtWords(const CommandHelp& help, ToolArgs args, std::string& bad) {
  WordsVerdict verdict = WordsVerdict::kRun;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--help" || a == "-h") return WordsVerdict::kHelp;
    if (!a.starts_with('-')) continue;
    if (const OptionHelp* o = FindOption(help, a)) {
      if (!o->value.empty()) ++i;
    } else if (verdict == WordsVerdict::kRun) {
      verdict = WordsVerdict::kRefused;
      bad = std::string(a);
    }
  }
  return verdict;
}

int RunToolCommand(Machine& machine, const ToolCommand& command, ToolArgs args) {
  std::string bad;
  switch (LookAtWords(command.help, args, bad)) {
    case WordsVerdict::kHelp:
      machine.WriteLines(HelpText(command.help));
      return 0;
    case WordsVerdict::kRefused:
      machine.WriteErrorLine("qroomtool " + std::string(command.help.name) + ": unknown option " +
                             bad);
      machine.WriteErrorLine(UsageText(command.help));
      return 2;
    case WordsVerdict::kRun:
      break;
  }
  return command.run(machine, args);
}

}  // namespace qrk
