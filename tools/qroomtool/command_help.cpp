#include "tools/qroomtool/command_help.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "session/play_settings.h"

namespace qrk {

std::span<const ToolCommand> ToolCommands() {
  static constexpr ToolCommand kCommands[] = {
      {kCheckHelp, ToolCheck},   {kListHelp, ToolList},       {kExtractHelp, ToolExtract},
      {kInitHelp, ToolInit},     {kReplaceHelp, ToolReplace}, {kSpritesHelp, ToolSprites},
      {kRenderHelp, ToolRender}, {kPlayHelp, ToolPlay},       {kEditHelp, ToolEdit},
      {kSolveHelp, ToolSolve},   {kSetupHelp, ToolSetup},     {kPageHelp, ToolPage},
  };
  return kCommands;
}

std::string_view ToolVersion() { return QRK_VERSION; }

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
