#pragma once
// What a command takes and says of itself: its arguments, its options with
// their values and help lines, and a few words of what it does, as --help
// shows them and the man page and the shell's completion are made from
// (tools/manual/). The options of a play session are the session's
// (session/play_settings.h); qroomtool's commands are in
// tools/qroomtool/command_help.h.
#include <span>
#include <string>
#include <string_view>

namespace qrk {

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

// "Usage: qroomtool play ROOMFILE [-me] [--seed N] ..." and its further
// forms, wrapped, without a final line end.
std::string UsageText(const CommandHelp& help);
// The usage, the description and the options, for --help.
std::string HelpText(const CommandHelp& help);

// The option of help named name, or nothing.
const OptionHelp* FindOption(const CommandHelp& help, std::string_view name);

}  // namespace qrk
