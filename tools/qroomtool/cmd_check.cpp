// qroomtool check: reads room files as qroomkit does and prints what the
// reader says of each: every error with its line and column, and the
// warnings about what reads but will not play as it looks. The exit status
// is 0 when every file reads, 1 when one does not, 2 when one cannot be read.
#include <algorithm>
#include <memory>
#include <string>

#include "app/room_file_name.h"
#include "platform/machine.h"
#include "room/game_state.h"
#include "session/room_file_check.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolCheck(Machine& machine, ToolArgs args) {
  if (args.empty()) {
    machine.WriteErrorLine("Usage: qroomtool check ROOMFILE...");
    return 2;
  }
  int status = 0;
  for (std::string_view arg : args) {
    auto g = std::make_unique<GameState>();
    status = std::max(status, CheckRoomFile(machine, WithRoomFileExtension(arg), *g));
  }
  return status;
}

}  // namespace qrk
