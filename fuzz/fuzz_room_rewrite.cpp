// The room file rewriter on any room file that reads: the input's last 16
// bytes choose eight changes to its room, the rest is the file. The file
// rewritten reads as the changed room, and rewritten back as the room it
// was it is the file again, byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "room/room_file_rewriter.h"

namespace {

constexpr size_t kChangeBytes = 16;

std::unique_ptr<qrk::GameState> Read(const std::string& text) {
  auto g = std::make_unique<qrk::GameState>();
  if (!qrk::ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
    return nullptr;
  }
  return g;
}

// One change, of a value a room file can say.
void Change(qrk::GameState& g, uint8_t what, uint8_t v) {
  const int cell = v % qrk::kCells;
  switch (what % 9) {
    case 0:
      g.cellCodes[cell] = v & 1 ? 0 : static_cast<uint8_t>(193 + v % 15 + (v & 2 ? 32 : 0));
      break;
    case 1:
      g.cellGroups[cell] = static_cast<uint8_t>((4 + v % 28) * 8);
      break;
    case 2:
      g.wallMarks[cell] ^= 1;
      break;
    case 3:
      g.nameColour = v;
      break;
    case 4:
      g.ballCell.x = static_cast<int16_t>(v % 8 - 1);
      break;
    case 5:
      g.ballRadius = v;
      break;
    case 6:
      g.bounceFactor = static_cast<float>(v) / 7.0f;
      break;
    case 7:
      g.pushStrength = -static_cast<float>(v) * 3.5f;
      break;
    default:
      g.roomName.Assign(std::string(v % 41, static_cast<char>(' ' + v % 95)));
      break;
  }
}

bool SameRoom(const qrk::GameState& a, const qrk::GameState& b) {
  return a.roomName.View() == b.roomName.View() && a.nameColour == b.nameColour &&
         a.ballCell == b.ballCell && a.ballRadius == b.ballRadius &&
         std::memcmp(&a.bounceFactor, &b.bounceFactor, sizeof(float)) == 0 &&
         std::memcmp(&a.pushStrength, &b.pushStrength, sizeof(float)) == 0 &&
         a.cellCodes == b.cellCodes && a.cellGroups == b.cellGroups && a.wallMarks == b.wallMarks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size <= kChangeBytes) return 0;
  const std::string base(reinterpret_cast<const char*>(data), size - kChangeBytes);
  const auto was = Read(base);
  if (!was) return 0;
  auto room = std::make_unique<qrk::GameState>(*was);
  const uint8_t* changes = data + size - kChangeBytes;
  for (size_t i = 0; i < kChangeBytes; i += 2) Change(*room, changes[i], changes[i + 1]);

  std::string text, problem;
  if (!qrk::RewriteRoomText(base, *room, text, problem)) std::abort();
  const auto now = Read(text);
  if (!now || !SameRoom(*now, *room)) std::abort();
  std::string back;
  if (!qrk::RewriteRoomText(text, *was, back, problem)) std::abort();
  const auto again = Read(back);
  if (!again || !SameRoom(*again, *was)) std::abort();
  if (!qrk::RewriteRoomText(base, *was, back, problem) || back != base) std::abort();
  return 0;
}
