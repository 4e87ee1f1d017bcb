#pragma once
// The lines of a room file in the order the reader takes them, which the
// writer writes, and where the reader found each value, which the rewriter
// changes in place.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qrk {

enum class PlannedLine : uint8_t {
  kName,  // the whole line
  // Header numbers: the number (three for the start cell), found past any
  // blanks and line ends before it; the rest of its line is passed over.
  kNameColour,
  kStartCell,
  kBallRadius,
  kBounceFactor,
  kPushStrength,
  kNote,  // passed over: a heading or a note for the designer
  kRow,   // the cells of block y, row z
  kWall,  // tile row tileRow of the six walls
};

struct PlanLine {
  PlannedLine what = PlannedLine::kNote;
  int8_t y = 0, z = 0, tileRow = 0;
  // What the writer puts after a header line's numbers, or on a kNote line.
  std::string_view text;
};

inline constexpr int kRoomFileLines = 59;

namespace plan_detail {

inline constexpr std::string_view kLayerHeadings[] = {"y=0", "y=1", "y=2", "y=3", "y=4", "y=5"};

constexpr std::array<PlanLine, kRoomFileLines> MakeRoomFilePlan() {
  std::array<PlanLine, kRoomFileLines> plan{};
  int n = 0;
  auto add = [&](PlannedLine what, std::string_view text) { plan[n++] = {what, 0, 0, 0, text}; };
  add(PlannedLine::kName, {});
  add(PlannedLine::kNameColour, "name colour");
  add(PlannedLine::kNote, "");
  add(PlannedLine::kStartCell, "start cell x y z");
  add(PlannedLine::kBallRadius, "ball radius");
  add(PlannedLine::kBounceFactor, "bounce factor");
  add(PlannedLine::kNote, "");
  add(PlannedLine::kPushStrength, "push strength");
  add(PlannedLine::kNote,
      "Cells of each layer y: rows z=5 to z=0, columns x=0 to 5 (' marks an item), groups");
  add(PlannedLine::kNote, kLayerHeadings[0]);
  for (int y = 0; y < 6; ++y) {
    for (int z = 5; z >= 0; --z) {
      plan[n++] = {PlannedLine::kRow, static_cast<int8_t>(y), static_cast<int8_t>(z), 0, {}};
    }
    add(PlannedLine::kNote, y < 5 ? kLayerHeadings[y + 1] : "");
  }
  add(PlannedLine::kNote,
      "Walls -x +x -y +y -z +z: tile rows 0 to 5, columns 0 to 5 (# marks an opening)");
  for (int row = 0; row < 6; ++row) {
    plan[n++] = {PlannedLine::kWall, 0, 0, static_cast<int8_t>(row), {}};
  }
  return plan;
}

}  // namespace plan_detail

inline constexpr std::array<PlanLine, kRoomFileLines> kRoomFilePlan =
    plan_detail::MakeRoomFilePlan();

// Where a value stood in a file: its bytes from begin to end (a whole
// line's without its line end), the line and column of its first character
// (from 1). present is false for a line past the end of the file, and for
// a number that was not there.
struct TextSpan {
  size_t begin = 0, end = 0;
  int line = 0, column = 0;
  bool present = false;
};

// Where the reader found each value. A header number is where the reader
// took it, also when it slid to a later line than its own.
struct RoomFilePlaces {
  TextSpan name, colour, start[3], radius, bounce, push;
  std::array<TextSpan, 36> rows;  // block y, row z at RowLineIndex(y, z)
  std::array<TextSpan, 6> walls;  // by tile row
};

constexpr int RowLineIndex(int y, int z) { return y * 6 + z; }

}  // namespace qrk
