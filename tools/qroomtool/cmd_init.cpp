// qroomtool init: an empty rooms.dat in the current directory; an existing
// one is never replaced.
#include <string>

#include "app/archive_writer.h"
#include "app/room_archive.h"
#include "platform/machine.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

constexpr CommandHelp kInitHelp = {
    "init",
    "",
    "create an empty rooms.dat",
    "Creates an empty rooms.dat in the current directory; an existing one is never replaced.",
    {}};

int ToolInit(Machine& machine, ToolArgs args) {
  if (!args.empty()) {
    machine.WriteErrorLine(UsageText(kInitHelp));
    return 2;
  }
  const std::string archive = kArchiveName;
  ArchiveWriter writer(machine, archive);
  ArchiveStatus status = writer.LockNew();
  if (status.io.code == kFileExists) {
    machine.WriteErrorLine("qroomtool init: " + archive + " already exists; it is left as it is");
    return 1;
  }
  const uint8_t count = 0 ^ kRoomCountMask;
  if (status.ok()) status = writer.Commit({{&count, 1}});
  if (!status.ok()) {
    machine.WriteErrorLine("qroomtool init: " + status.file + ": " + status.io.detail);
    return 1;
  }
  machine.WriteLine(archive + " created, with no rooms");
  return 0;
}

}  // namespace qrk
