#pragma once
// The 704-byte room record that the archive stores: the room as its text
// file gave it, fields back to back (the 16-bit ones at odd offsets),
// little-endian.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qrk {

struct GameState;

inline constexpr size_t kRoomRecordSize = 704;
using RoomRecord = std::array<uint8_t, kRoomRecordSize>;

struct RoomRecordLayout {
  static constexpr size_t kName = 0;  // 40 characters, filled up with spaces
  static constexpr size_t kNameLength = 40;
  static constexpr size_t kNameColour = 40;
  static constexpr size_t kStartX = 41;  // signed 16-bit each
  static constexpr size_t kStartY = 43;
  static constexpr size_t kStartZ = 45;
  static constexpr size_t kBallRadius = 47;
  static constexpr size_t kBounceFactor = 48;  // single precision
  static constexpr size_t kPushStrength = 52;  // single precision
  static constexpr size_t kCellCodes = 56;     // 216 bytes each
  static constexpr size_t kCellGroups = 272;
  static constexpr size_t kWallMarks = 488;
};

// Fills roomName up with spaces to 40 characters (in g), then copies the
// room fields into the record.
RoomRecord BuildRoomRecord(GameState& g);

// The room fields of g as reading the room's text file sets them: name
// (with its padding), colour, start cell and ball position, radius, bounce
// factor, push strength, the three grids and blocksLeft.
void LoadRoomRecord(const RoomRecord& record, GameState& g);

}  // namespace qrk
