#include "room/room_file_reader.h"

#include "platform/dos_file.h"
#include "room/game_state.h"
#include "room/number_text.h"
#include "room/room_geometry.h"
#include "room/text_input.h"

namespace qrk {

namespace {

constexpr size_t kNameLength = 40;
constexpr size_t kRowLineNeeded = 33;  // the sixth group field starts at 33

// Character positions, counted from 0, of the row and wall lines.
constexpr size_t CellPosition(int x) { return 2 + 2 * x; }
constexpr size_t GroupPosition(int x) { return 17 + 3 * x; }
constexpr size_t WallTilePosition(int wall, int column) { return 13 * wall + 1 + 2 * column; }

char At(const std::string& line, size_t i) { return i < line.size() ? line[i] : '\0'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class Reader {
 public:
  Reader(GameState& g, TextInput& in, RoomFileReport* report) : g_(g), in_(in), report_(report) {}

  bool Read() {
    if (!ReadHeader()) return false;
    ReadCells();
    in_.SkipLine();  // the line before the walls
    ReadWalls();
    return ok_ && !in_.ReadFailed();
  }

 private:
  void Problem(int line, int column, std::string message) {
    ok_ = false;
    if (report_) report_->problems.push_back({line, column, std::move(message)});
  }

  bool Explain(NumberText result, const char* what, const std::string& text) {
    if (result == NumberText::kOk) return true;
    Problem(in_.NumberLine(), in_.NumberColumn(),
            std::string(what) + " " + Quoted(text) +
                (result == NumberText::kOutOfRange ? " is out of range" : " is not a number"));
    return false;
  }

  // A header number; the end of the file gives 0.
  bool Integer(const char* what, int32_t& value) {
    const std::string text = in_.ReadNumber();
    value = 0;
    return text.empty() || Explain(ParseNumberText(text, value), what, text);
  }

  bool Real(const char* what, float& value) {
    const std::string text = in_.ReadNumber();
    value = 0;
    return text.empty() || Explain(ParseRealText(text, value), what, text);
  }

  bool ReadHeader() {
    int32_t v = 0;
    g_.roomName.Assign(in_.ReadLine());
    if (!Integer("name colour", v)) return false;
    g_.nameColour = static_cast<uint8_t>(v);
    in_.SkipLine();
    in_.SkipLine();
    g_.roomName.Truncate(kNameLength);

    int32_t start[3] = {};
    const char* names[3] = {"start x", "start y", "start z"};
    for (int axis = 0; axis < 3; ++axis) {
      if (!Integer(names[axis], start[axis])) return false;
      if (axis == 0 && report_) report_->startLine = in_.NumberLine();
    }
    in_.SkipLine();
    g_.ballCell = {static_cast<int16_t>(start[0]), static_cast<int16_t>(start[1]),
                   static_cast<int16_t>(start[2])};
    g_.ballPos = StartCellCentre(g_.ballCell);

    if (!Integer("ball radius", v)) return false;
    if (report_) report_->radiusLine = in_.NumberLine();
    g_.ballRadius = static_cast<uint8_t>(v);
    in_.SkipLine();
    if (!Real("bounce factor", g_.bounceFactor)) return false;
    if (report_) report_->bounceLine = in_.NumberLine();
    in_.SkipLine();
    in_.SkipLine();
    if (!Real("push strength", g_.pushStrength)) return false;
    in_.SkipLine();
    in_.SkipLine();
    in_.SkipLine();
    return true;
  }

  void ReadCells() {
    g_.blocksLeft = 0;
    for (int y = 0; y < 6; ++y) {
      for (int z = 5; z >= 0; --z) ReadRowLine(y, z);
      in_.SkipLine();
    }
  }

  void ReadRowLine(int y, int z) {
    const bool missing = in_.AtEnd();
    const int lineNumber = in_.Line();
    const std::string line = in_.ReadLine();
    if (report_) report_->rowLines[y * 6 + z] = lineNumber;
    const std::string where = "y=" + std::to_string(y) + ", z=" + std::to_string(z);
    if (missing && !reportedEnd_) {
      reportedEnd_ = true;
      Problem(lineNumber, 1, "the file ends before the row line of " + where);
    } else if (!missing && line.size() < kRowLineNeeded) {
      Problem(lineNumber, static_cast<int>(line.size()) + 1,
              "the row line of " + where + " ends after " + std::to_string(line.size()) +
                  " characters; its group numbers need " + std::to_string(kRowLineNeeded));
    }
    for (int x = 0; x < 6; ++x) {
      const uint8_t code = CellCodeOf(At(line, CellPosition(x)), At(line, CellPosition(x) + 1));
      g_.cellCodes[CellIndex(x, y, z)] = code;
      if (code >= 128) ++g_.blocksLeft;

      const size_t at = GroupPosition(x);
      const std::string text = at < line.size() ? line.substr(at, 2) : std::string();
      int32_t group = 0;
      const NumberText result = ParseNumberText(text, group);
      g_.cellGroups[CellIndex(x, y, z)] = GroupByteOf(group);
      if (result == NumberText::kOk) continue;
      ok_ = false;
      if (!text.empty()) {
        Problem(lineNumber, static_cast<int>(at) + 1,
                "group " + Quoted(text) + " of cell x=" + std::to_string(x) + ", " + where +
                    " is not a number");
      }
    }
  }

  void ReadWalls() {
    for (int row = 0; row < 6; ++row) {
      const std::string line = in_.ReadLine();
      for (int wall = 0; wall < 6; ++wall) {
        for (int column = 0; column < 6; ++column) {
          g_.wallMarks[WallTileIndex(wall, row, column)] =
              At(line, WallTilePosition(wall, column)) == '#' ? 1 : 0;
        }
      }
    }
  }

  GameState& g_;
  TextInput& in_;
  RoomFileReport* report_;
  bool ok_ = true;
  bool reportedEnd_ = false;
};

}  // namespace

Vec3 StartCellCentre(const CellCoord& cell) {
  return {CellCentre(cell.x), CellCentre(cell.y), CellCentre(cell.z)};
}

uint8_t CellCodeOf(char cell, char marker) {
  uint8_t code = 0;
  if (cell >= '1' && cell <= '9') code = static_cast<uint8_t>(192 + (cell - '0'));
  if (cell >= 'A' && cell <= 'F') code = static_cast<uint8_t>(192 + 10 + (cell - 'A'));
  if (marker == '\'') code = static_cast<uint8_t>(code + 32);
  return code;
}

uint8_t GroupByteOf(int32_t group) {
  const uint8_t v = static_cast<uint8_t>(group);
  return v >= 4 && v <= 31 ? static_cast<uint8_t>(v * 8) : 128;
}

bool ReadRoomText(GameState& g, TextInput& in, RoomFileReport* report) {
  return Reader(g, in, report).Read();
}

bool ReadRoomBytes(GameState& g, std::span<const uint8_t> bytes, RoomFileReport* report) {
  TextInput in(bytes);
  return ReadRoomText(g, in, report);
}

bool ReadRoomFile(GameState& g, std::string_view name, RoomFileReport* report) {
  DosFile file;
  const IoStatus opened = file.Open(name, DosFile::Mode::kRead);
  if (!opened.ok()) {
    if (report) {
      report->notRegularFile = IsNotRegularFile(opened);
      report->problems.push_back(
          {0, 0, report->notRegularFile ? kNotRegularFile : "cannot be read: " + opened.detail});
    }
    return false;
  }
  TextInput in(file);
  const bool ok = ReadRoomText(g, in, report);
  if (in.ReadFailed() && report) report->problems.push_back({in.Line(), 0, "read error"});
  return ok;
}

}  // namespace qrk
