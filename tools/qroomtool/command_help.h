#pragma once
// What each qroomtool command takes and says of itself: its arguments, its
// options with their values and help lines, and a few words of what it
// does. One table for --help, the man page and the shell's completion, and
// for telling an option from a file name: a word that starts with '-' and
// is none of the command's options is refused before the command runs.
#include <span>
#include <string>
#include <string_view>

#include "tools/qroomtool/commands.h"

namespace qrk {

class Machine;

struct OptionHelp {
  std::string_view name;   // "--seed", "-me"
  std::string_view value;  // "N", "FILE"; empty for a switch
  std::string_view text;   // one sentence, wrapped where it is shown
};

// The words of arguments and values say what they are, for completion as
// for the reader: ROOMFILE a room file, FILE or OUT.png a file, DIR a
// folder, KEYS turn keys; "[OUT]" may be left out, "ROOMFILE..." repeats.
struct CommandHelp {
  std::string_view name;
  std::string_view arguments;    // "ROOMFILE OUT.png", before the options
  std::string_view summary;      // one line, for the list of commands
  std::string_view description;  // paragraphs, separated by empty lines
  std::span<const OptionHelp> options;
  std::string_view otherForms = {};  // further usage lines after the name, one a line
};

struct ToolCommand {
  const CommandHelp& help;
  int (*run)(Machine&, ToolArgs);
};

// Every command of qroomtool, in the order the usage lists them.
std::span<const ToolCommand> ToolCommands();

// The program-wide words of the usage and the man page.
inline constexpr std::string_view kToolName = "qroomtool";
std::string_view ToolVersion();

// "Usage: qroomtool play ROOMFILE [-me] [--seed N] ..." and its further
// forms, wrapped, without a final line end.
std::string UsageText(const CommandHelp& help);
// The usage, the description and the options, for --help.
std::string HelpText(const CommandHelp& help);
// qroomtool's own usage: every command with its summary.
std::string ToolUsageText();

// The option of help named name, or nothing.
const OptionHelp* FindOption(const CommandHelp& help, std::string_view name);

enum class WordsVerdict : uint8_t { kRun, kHelp, kRefused };

// Looks at a command's words before it runs: kHelp when --help or -h is
// among its options; kRefused, with the word in bad, when a word that
// starts with '-' is none of its options (the value after an option that
// takes one is never looked at).
WordsVerdict LookAtWords(const CommandHelp& help, ToolArgs args, std::string& bad);

// Runs a command as qroomtool does: its help on standard output for
// --help or -h, a refused option said with the usage on standard error
// (exit status 2), otherwise the command itself.
int RunToolCommand(Machine& machine, const ToolCommand& command, ToolArgs args);

}  // namespace qrk
