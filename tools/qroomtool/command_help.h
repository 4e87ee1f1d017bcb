#pragma once
// qroomtool's commands, each with its help (session/command_help.h): one
// table for --help, the man page and the shell's completion, and for
// telling an option from a file name: a word that starts with '-' and is
// none of the command's options is refused before the command runs.
#include <span>
#include <string>
#include <string_view>

#include "session/command_help.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

class Machine;

struct ToolCommand {
  const CommandHelp& help;
  int (*run)(Machine&, ToolArgs);
};

// Every command of qroomtool, in the order the usage lists them.
std::span<const ToolCommand> ToolCommands();

inline constexpr std::string_view kToolName = "qroomtool";
std::string_view ToolVersion();

// qroomtool's own usage: every command with its summary.
std::string ToolUsageText();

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
