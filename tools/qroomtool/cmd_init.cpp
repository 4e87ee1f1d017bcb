// qroomtool init: an empty rooms.dat in the current directory; an existing
// one is never replaced.
#include <string>

#include "app/room_archive.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolInit(Machine& machine, ToolArgs args) {
  if (!args.empty()) {
    machine.WriteErrorLine("Usage: qroomtool init");
    return 2;
  }
  const std::string archive = kArchiveName;
  DosFile file;
  IoStatus status = file.CreateNew(archive);
  if (status.code == kFileExists) {
    machine.WriteErrorLine("qroomtool init: " + archive + " already exists; it is left as it is");
    return 1;
  }
  const bool created = status.ok();
  const uint8_t count = 0 ^ kRoomCountMask;
  if (status.ok()) status = file.Write(&count, 1);
  if (status.ok()) status = file.FlushToDisk();
  if (status.ok()) status = file.Close();
  if (!status.ok()) {
    file.Close();
    if (created) EraseFile(archive);
    machine.WriteErrorLine("qroomtool init: " + archive + ": " + status.detail);
    return 1;
  }
  machine.WriteLine(archive + " created, with no rooms");
  return 0;
}

}  // namespace qrk
