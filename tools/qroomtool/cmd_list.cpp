// qroomtool list: the rooms of rooms.dat, one line each; a damaged archive
// is described, as far as it can be read.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/room_archive.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "tools/qroomtool/command_help.h"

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

// Control characters shown as "?".
std::string Printable(std::string name) {
  for (char& c : name) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would count
    // as control characters; as it is, they pass unchanged.
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  }
  return name;
}

// "  (name also in 35, 40)" after a name that other rooms share, two
// spaces apart, so that a reader can strip it.
std::string AlsoIn(const std::vector<int>& rooms, int room) {
  std::string others;
  for (int r : rooms) {
    if (r != room) others += (others.empty() ? "" : ", ") + std::to_string(r);
  }
  return others.empty() ? "" : "  (name also in " + others + ")";
}

}  // namespace

constexpr CommandHelp kListHelp = {
    "list",
    "",
    "the rooms of rooms.dat",
    "Lists the rooms of rooms.dat in the current directory, one a line: its number (with * for "
    "the game's own rooms 1 to 33, which qroomkit -d keeps), its packing, its stored size and its "
    "name. A damaged archive is described as far as it can be read, and the exit status is 1.",
    {}};

int ToolList(Machine& machine, ToolArgs args) {
  if (!args.empty()) {
    machine.WriteErrorLine(UsageText(kListHelp));
    return 2;
  }
  std::vector<uint8_t> bytes;
  if (const IoStatus status = ReadWholeFile(kArchiveName, bytes); !status.ok()) {
    machine.WriteErrorLine(std::string("qroomtool list: ") + kArchiveName + ": " + status.detail);
    return 1;
  }
  const ArchiveScan scan = ScanArchive(bytes);
  bool damaged = !scan.problem.empty();
  // Each room's name, or why it has none.
  std::vector<std::string> names(scan.blocks.size()), problems(scan.blocks.size());
  std::map<std::string, std::vector<int>> roomsNamed;
  for (size_t i = 0; i < scan.blocks.size(); ++i) {
    RoomRecord record{};
    if (UnpackRoom(bytes, scan.blocks[i], record, problems[i])) {
      names[i] = RoomName(record);
      roomsNamed[names[i]].push_back(static_cast<int>(i) + 1);
    }
  }
  if (!scan.blocks.empty()) machine.WriteLine("room  packing     stored  name");
  for (size_t i = 0; i < scan.blocks.size(); ++i) {
    const ArchiveBlock& block = scan.blocks[i];
    char number[16];
    const int room = static_cast<int>(i) + 1;
    std::snprintf(number, sizeof number, "%4d%c ", room, room <= kProtectedRooms ? '*' : ' ');
    if (!problems[i].empty()) {
      damaged = true;
      machine.WriteLine(number + std::string("damaged: ") + problems[i]);
      continue;
    }
    char columns[32];
    std::snprintf(columns, sizeof columns, "%-10s %7u  ", MethodName(block.header.method).c_str(),
                  block.header.storedSize);
    machine.WriteLine(number + std::string(columns) + Printable(names[i]) +
                      AlsoIn(roomsNamed[names[i]], room));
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
