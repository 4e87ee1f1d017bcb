#pragma once
// The room text file: 59 lines of DOS text giving the room's name, name
// colour, start cell, ball radius, bounce factor, push strength, six blocks
// of cell rows and six lines of wall tiles.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "math3d/vec3.h"
#include "room/room_file_plan.h"

namespace qrk {

struct GameState;
struct CellCoord;

enum class Severity : uint8_t { kError, kWarning };

// One thing a designer is told about a room file: where (line and column
// from 1; column 0 when it concerns a whole line, line 0 the whole file),
// how bad, and what.
struct RoomDiagnostic {
  int line = 0;
  int column = 0;
  Severity severity = Severity::kError;
  std::string text;
  bool operator==(const RoomDiagnostic&) const = default;
};

// Every error that keeps a room file from reading, and every warning about
// what reads but will not play as it looks, by line and column. Errors
// appear exactly when the reader's result is false.
struct RoomFileReport {
  bool unreadable = false;      // the file could not be opened or read
  bool notRegularFile = false;  // a FIFO, device, socket or directory: nothing was read
  std::vector<RoomDiagnostic> diagnostics;
  int Count(Severity severity) const;
};

// Reads a room into the room fields of g (they are written even when the
// result is false). True when every read succeeded, every header number was
// well formed and all 216 group numbers were valid. With a report, also
// says what is wrong and what looks wrong; with places, where each value
// stood.
bool ReadRoomFile(GameState& g, std::string_view name, RoomFileReport* report = nullptr);
bool ReadRoomBytes(GameState& g, std::span<const uint8_t> bytes, RoomFileReport* report = nullptr,
                   RoomFilePlaces* places = nullptr);

// The centre of the start cell, where the ball starts.
Vec3 StartCellCentre(const CellCoord& cell);

}  // namespace qrk
