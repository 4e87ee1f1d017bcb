// qroomtool replace N ROOMFILE: room N of rooms.dat becomes the room in the
// file, under the same number, so that the rooms after it keep theirs.
#include <memory>
#include <string>

#include "app/room_archive.h"
#include "platform/machine.h"
#include "room/game_state.h"
#include "room/number_text.h"
#include "room/room_file_name.h"
#include "session/room_file_check.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

constexpr CommandHelp kReplaceHelp = {
    "replace",
    "N ROOMFILE",
    "put a room file in the place of room N",
    "Puts the room of ROOMFILE in the place of room N of rooms.dat (34 or above) under the same "
    "number, so that the rooms after it keep theirs, with the safety of qroomkit -a: the lock, "
    "a new archive beside the old one, renamed over it when complete.",
    {}};

int ToolReplace(Machine& machine, ToolArgs args) {
  int32_t n = 0;
  if (args.size() != 2 || ParseNumberText(args[0], n) != NumberText::kOk) {
    machine.WriteErrorLine(UsageText(kReplaceHelp));
    return 2;
  }
  auto fail = [&](const std::string& why) {
    machine.WriteErrorLine("qroomtool replace: " + why);
    return 1;
  };
  const std::string room = WithRoomFileExtension(args[1]);
  auto g = std::make_unique<GameState>();
  if (const int status = ReadToolRoomFile(machine, "replace", room, *g); status != 0) {
    return status;
  }
  int count = 0;
  switch (ReplaceRoomInArchive(machine, n, *g, count)) {
    case ReplaceOutcome::kProtected:
      return fail("room " + std::to_string(n) + " is one of the game's own rooms 1 to " +
                  std::to_string(kProtectedRooms) + ", which stay as they are");
    case ReplaceOutcome::kNoSuchRoom:
      return fail("there is no room " + std::to_string(n) + " in " + kArchiveName + " (it holds " +
                  std::to_string(count) + ")");
    case ReplaceOutcome::kReplaced:
      break;
  }
  machine.WriteLine("room " + std::to_string(n) + " of " + kArchiveName + " replaced by " + room);
  return 0;
}

}  // namespace qrk
