#include "room/room_record.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "room/cell_bytes.h"
#include "room/float_bits.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace qrk {

namespace {

using L = RoomRecordLayout;

// Low byte first whatever the host's order: 300 (0x012C) is stored as 2C, 01.
void PutWord(RoomRecord& r, size_t at, uint16_t v) {
  r[at] = static_cast<uint8_t>(v);
  r[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutReal(RoomRecord& r, size_t at, float v) {
  const uint32_t bits = FloatBits(v);
  PutWord(r, at, static_cast<uint16_t>(bits));
  PutWord(r, at + 2, static_cast<uint16_t>(bits >> 16));
}

uint16_t GetWord(const RoomRecord& r, size_t at) {
  return static_cast<uint16_t>(r[at] | r[at + 1] << 8);
}

float GetReal(const RoomRecord& r, size_t at) {
  return FloatFromBits(static_cast<uint32_t>(GetWord(r, at)) |
                       static_cast<uint32_t>(GetWord(r, at + 2)) << 16);
}

}  // namespace

RoomRecord BuildRoomRecord(GameState& g) {
  // Cut to 40 characters, padded, then put back into g, so the caller's own name changes;
  // NewRoomText hands in a copy and keeps its name unpadded.
  std::string name(g.roomName.View().substr(0, L::kNameLength));
  name.resize(L::kNameLength, ' ');
  g.roomName.Assign(name);

  RoomRecord r{};
  std::copy(name.begin(), name.end(), r.begin() + L::kName);
  r[L::kNameColour] = g.nameColour;
  // A start cell of -1 is stored as FF FF; the cast to int16_t on loading restores the sign.
  PutWord(r, L::kStartX, static_cast<uint16_t>(g.ballCell.x));
  PutWord(r, L::kStartY, static_cast<uint16_t>(g.ballCell.y));
  PutWord(r, L::kStartZ, static_cast<uint16_t>(g.ballCell.z));
  r[L::kBallRadius] = g.ballRadius;
  PutReal(r, L::kBounceFactor, g.bounceFactor);
  PutReal(r, L::kPushStrength, g.pushStrength);
  std::copy(g.cellCodes.begin(), g.cellCodes.end(), r.begin() + L::kCellCodes);
  std::copy(g.cellGroups.begin(), g.cellGroups.end(), r.begin() + L::kCellGroups);
  std::copy(g.wallMarks.begin(), g.wallMarks.end(), r.begin() + L::kWallMarks);
  return r;
}

void LoadRoomRecord(const RoomRecord& r, GameState& g) {
  g.roomName.Assign(
      std::string_view(reinterpret_cast<const char*>(r.data() + L::kName), L::kNameLength));
  g.nameColour = r[L::kNameColour];
  g.ballCell = {static_cast<int16_t>(GetWord(r, L::kStartX)),
                static_cast<int16_t>(GetWord(r, L::kStartY)),
                static_cast<int16_t>(GetWord(r, L::kStartZ))};
  g.ballPos = StartCellCentre(g.ballCell);
  g.ballRadius = r[L::kBallRadius];
  g.bounceFactor = GetReal(r, L::kBounceFactor);
  g.pushStrength = GetReal(r, L::kPushStrength);
  auto grid = [&](size_t at, CellGrid& out) {
    std::copy_n(r.begin() + static_cast<std::ptrdiff_t>(at), kCells, out.begin());
  };
  grid(L::kCellCodes, g.cellCodes);
  grid(L::kCellGroups, g.cellGroups);
  grid(L::kWallMarks, g.wallMarks);
  g.blocksLeft = static_cast<uint16_t>(
      std::count_if(g.cellCodes.begin(), g.cellCodes.end(), [](uint8_t c) { return !IsEmpty(c); }));
}

}  // namespace qrk
