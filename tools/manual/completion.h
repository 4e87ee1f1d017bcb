#pragma once
// Bash completion for qroomtool and qroomkit, from the table their --help
// comes from: the commands, each command's options, room files where a
// room file goes, files and folders where those go, the turn keys after
// --turn.
#include <string>

namespace qrk {

std::string QroomtoolCompletion();
std::string QroomkitCompletion();

}  // namespace qrk
