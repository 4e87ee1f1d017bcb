#include "app/extract_room.h"

#include <vector>

#include "app/room_archive.h"
#include "platform/dos_file.h"
#include "room/room_text_writer.h"

namespace qrk {

bool ExtractRoom(int32_t n, std::string& text, std::string& why) {
  std::vector<uint8_t> bytes;
  if (const IoStatus status = ReadWholeFile(kArchiveName, bytes); !status.ok()) {
    why = std::string(kArchiveName) + ": " + status.detail;
    return false;
  }
  const ArchiveScan scan = ScanArchive(bytes);
  if (n < 1 || static_cast<size_t>(n) > scan.blocks.size()) {
    why = "there is no room " + std::to_string(n) + " in " + kArchiveName + " (it holds " +
          std::to_string(scan.blocks.size()) + ")";
    if (!scan.problem.empty()) why += "; " + scan.problem;
    return false;
  }
  RoomRecord record{};
  std::string problem;
  if (!UnpackRoom(bytes, scan.blocks[static_cast<size_t>(n - 1)], record, problem) ||
      !WriteRoomText(record, text, problem)) {
    why = "room " + std::to_string(n) + ": " + problem;
    return false;
  }
  return true;
}

}  // namespace qrk
