#pragma once
// Reading the input script a subcommand is given (--script FILE), with its
// complaints as qroomtool says them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/play_script.h"

namespace qrk {

class Machine;

// False, having said why on standard error (the file unreadable, or its
// first malformed line with its number), when the script cannot be used.
bool ReadToolScript(Machine& machine, std::string_view command, const std::string& file,
                    PlayScript& script);
// The same for a command whose scripts hold events only, not a play-test's
// options or room.
bool ReadToolScript(Machine& machine, std::string_view command, const std::string& file,
                    std::vector<ScriptEvent>& events);

}  // namespace qrk
