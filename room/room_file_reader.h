#pragma once
// The room text file: 59 lines of DOS text giving the room's name, name
// colour, start cell, ball radius, bounce factor, push strength, six blocks
// of cell rows and six lines of wall tiles.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "math3d/vec3.h"

namespace qrk {

struct GameState;
struct CellCoord;
class TextInput;

struct RoomFileProblem {
  int line = 0;
  int column = 0;
  std::string message;
};

// What the reader could not read, and where it found the fields, for a
// designer's explanation of a room file.
struct RoomFileReport {
  std::vector<RoomFileProblem> problems;
  bool notRegularFile = false;  // a FIFO, device, socket or directory: nothing was read
  int startLine = 0;
  int radiusLine = 0;
  int bounceLine = 0;
  std::array<int, 36> rowLines{};  // the row line of block y, row z at index y * 6 + z
};

// Reads a room into the room fields of g (they are written even when the
// result is false). True when every read succeeded, every header number was
// well formed and all 216 group numbers were valid.
bool ReadRoomText(GameState& g, TextInput& in, RoomFileReport* report = nullptr);
bool ReadRoomFile(GameState& g, std::string_view name, RoomFileReport* report = nullptr);
bool ReadRoomBytes(GameState& g, std::span<const uint8_t> bytes, RoomFileReport* report = nullptr);

// The centre of the start cell, where the ball starts.
Vec3 StartCellCentre(const CellCoord& cell);

// Cell character and item marker to cell code: "1"-"9", "A"-"F" are blocks
// of kinds 1 to 15 (codes 193 to 207); an apostrophe adds 32.
uint8_t CellCodeOf(char cell, char marker);
// A group number's low 8 bits v to the group byte: 8 v for 4 <= v <= 31, else 128.
uint8_t GroupByteOf(int32_t group);

}  // namespace qrk
