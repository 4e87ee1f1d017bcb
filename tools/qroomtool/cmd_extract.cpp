// qroomtool extract N [OUT]: room N of rooms.dat written back as a room
// text file that reads into the same record.
#include <string>
#include <vector>

#include "app/room_archive.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "room/number_text.h"
#include "room/room_text_writer.h"
#include "tools/qroomtool/commands.h"
#include "tools/qroomtool/tool_file.h"

namespace qrk {

namespace {

int Fail(Machine& machine, const std::string& why) {
  machine.WriteErrorLine("qroomtool extract: " + why);
  return 1;
}

}  // namespace

int ToolExtract(Machine& machine, ToolArgs args) {
  int32_t n = 0;
  if (args.empty() || args.size() > 2 || ParseNumberText(args[0], n) != NumberText::kOk) {
    machine.WriteErrorLine("Usage: qroomtool extract N [OUT]");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (const IoStatus status = ReadWholeFile(kArchiveName, bytes); !status.ok()) {
    return Fail(machine, std::string(kArchiveName) + ": " + status.detail);
  }
  const ArchiveScan scan = ScanArchive(bytes);
  if (n < 1 || static_cast<size_t>(n) > scan.blocks.size()) {
    std::string why = "there is no room " + std::to_string(n) + " in " + kArchiveName +
                      " (it holds " + std::to_string(scan.blocks.size()) + ")";
    if (!scan.problem.empty()) why += "; " + scan.problem;
    return Fail(machine, why);
  }
  RoomRecord record{};
  std::string problem, text;
  if (!UnpackRoom(bytes, scan.blocks[static_cast<size_t>(n - 1)], record, problem) ||
      !WriteRoomText(record, text, problem)) {
    return Fail(machine, "room " + std::to_string(n) + ": " + problem);
  }
  if (args.size() == 1) {
    // Each line keeps its CR, so that standard output carries the same bytes
    // as a file would.
    machine.WriteLines(text);
    return 0;
  }
  // OUT may be the designer's own room file, which a failure half-way must
  // leave as it was.
  const std::string out(args[1]);
  if (const std::string why = WriteFileInPlace(out, text); !why.empty()) {
    Fail(machine, out + ": " + why);
    return WriteFailureStatus(out);
  }
  machine.WriteLine("room " + std::to_string(n) + " written to " + out);
  return 0;
}

}  // namespace qrk
