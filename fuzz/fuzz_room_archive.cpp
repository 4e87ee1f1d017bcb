// The room archive as the tools read it, on any bytes: every block is
// scanned within the file and every room unpacks or is refused cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "app/room_archive.h"
#include "room/room_text_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const qrk::ArchiveScan scan = qrk::ScanArchive(bytes);
  for (const qrk::ArchiveBlock& block : scan.blocks) {
    if (block.offset + qrk::kPackedHeaderSize + block.header.storedSize > size) std::abort();
    qrk::RoomRecord record{};
    std::string problem, text;
    if (qrk::UnpackRoom(bytes, block, record, problem)) {
      qrk::WriteRoomText(record, text, problem);
    } else if (problem.empty()) {
      std::abort();
    }
  }
  return 0;
}
