#include "tools/qroomtool/tool_room_file.h"

#include <fstream>

#include "platform/machine.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace qrk {

bool ReadToolRoomFile(Machine& machine, std::string_view command, const std::string& name,
                      GameState& g) {
  const std::string prefix = "qroomtool " + std::string(command) + ": ";
  if (!std::ifstream(name)) {
    machine.WriteErrorLine(prefix + name + " not found");
    return false;
  }
  RoomFileReport report;
  if (ReadRoomFile(g, name, &report)) return true;
  machine.WriteErrorLine(prefix + "Invalid roomfile " + name);
  for (const RoomFileProblem& p : report.problems) {
    machine.WriteErrorLine(name + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) +
                           ": " + p.message);
  }
  return false;
}

}  // namespace qrk
