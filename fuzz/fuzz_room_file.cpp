// The room file reader on any bytes: no crash, and a room it reads cleanly
// and that can be written back reads back into the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "room/room_record.h"
#include "room/room_text_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto g = std::make_unique<qrk::GameState>();
  qrk::RoomFileReport report;
  const bool ok = qrk::ReadRoomBytes(*g, {data, size}, &report);
  if (ok != (report.Count(qrk::Severity::kError) == 0)) std::abort();
  if (!ok) return 0;
  const qrk::RoomRecord record = qrk::BuildRoomRecord(*g);
  std::string text, problem;
  if (!qrk::WriteRoomText(record, text, problem)) return 0;
  auto back = std::make_unique<qrk::GameState>();
  if (!qrk::ReadRoomBytes(*back, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}) ||
      qrk::BuildRoomRecord(*back) != record) {
    std::abort();
  }
  return 0;
}
