#pragma once
// Reading the room file a subcommand is given, with its complaints as
// qroomtool says them: the file missing, or invalid with every problem at
// its line and column.
#include <string>
#include <string_view>

namespace qrk {

class Machine;
struct GameState;

// False, having said why on standard error, when the room cannot be played.
bool ReadToolRoomFile(Machine& machine, std::string_view command, const std::string& name,
                      GameState& g);

}  // namespace qrk
