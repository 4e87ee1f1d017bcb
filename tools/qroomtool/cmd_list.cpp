// qroomtool list: the rooms of rooms.dat, one line each; a damaged archive
// is described, as far as it can be read.
#include <cstdio>
#include <string>
#include <vector>

#include "app/room_archive.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

namespace {

std::string MethodName(uint16_t method) {
  switch (method) {
    case 0:
      return "plain";
    case 1:
      return "run-length";
    case 2:
      return "LZW";
    case 3:
      return "RLE+LZW";
    default:
      return "method " + std::to_string(method);
  }
}

// The name without its padding, control characters shown as "?".
std::string PrintableName(const RoomRecord& record) {
  std::string name(record.begin() + RoomRecordLayout::kName,
                   record.begin() + RoomRecordLayout::kName + RoomRecordLayout::kNameLength);
  name.erase(name.find_last_not_of(' ') + 1);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return name;
}

}  // namespace

int ToolList(Machine& machine, ToolArgs args) {
  if (!args.empty()) {
    machine.WriteErrorLine("Usage: qroomtool list");
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (const IoStatus status = ReadWholeFile(kArchiveName, bytes); !status.ok()) {
    machine.WriteErrorLine(std::string("qroomtool list: ") + kArchiveName + ": " + status.detail);
    return 1;
  }
  const ArchiveScan scan = ScanArchive(bytes);
  bool damaged = !scan.problem.empty();
  if (!scan.blocks.empty()) machine.WriteLine("room  packing     stored  name");
  for (size_t i = 0; i < scan.blocks.size(); ++i) {
    const ArchiveBlock& block = scan.blocks[i];
    char number[16];
    const int room = static_cast<int>(i) + 1;
    std::snprintf(number, sizeof number, "%4d%c ", room, room <= kProtectedRooms ? '*' : ' ');
    RoomRecord record{};
    std::string problem;
    if (!UnpackRoom(bytes, block, record, problem)) {
      damaged = true;
      machine.WriteLine(number + std::string("damaged: ") + problem);
      continue;
    }
    char columns[32];
    std::snprintf(columns, sizeof columns, "%-10s %7u  ", MethodName(block.header.method).c_str(),
                  block.header.storedSize);
    machine.WriteLine(number + std::string(columns) + PrintableName(record));
  }
  const std::string archive = kArchiveName;
  if (!scan.problem.empty()) machine.WriteLine(archive + ": damaged: " + scan.problem);
  if (scan.count != static_cast<int>(scan.blocks.size()) && !bytes.empty()) {
    damaged = true;
    machine.WriteLine(archive + ": the count byte says " + std::to_string(scan.count) +
                      " rooms, the file holds " + std::to_string(scan.blocks.size()));
  }
  std::string summary = archive + ": " + std::to_string(scan.blocks.size()) + " rooms";
  if (!scan.blocks.empty()) summary += "; * marks rooms 1 to 33, which qroomkit -d keeps";
  machine.WriteLine(summary);
  return damaged ? 1 : 0;
}

}  // namespace qrk
