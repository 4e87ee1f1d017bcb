#include "room/room_text_writer.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "room/game_state.h"
#include "room/room_file_fields.h"
#include "room/room_file_plan.h"

namespace qrk {

namespace {

// A header line: the numbers, then a note for the designer, which the
// reader passes over.
std::string Labelled(const std::string& numbers, std::string_view note) {
  // Pads to 16 characters, but by at least one blank, or the number's run would take in the note:
  // "7" grows to 16, a 20-character text to 21.
  std::string line = numbers;
  line.resize(std::max<size_t>(line.size() + 1, 16), ' ');
  return line + std::string(note);
}

class Writer {
 public:
  explicit Writer(const RoomRecord& record) { LoadRoomRecord(record, g_); }

  bool Write(std::string& text, std::string& problem) {
    bool ok = Check();
    for (size_t i = 0; ok && i < kRoomFilePlan.size(); ++i) ok = Put(kRoomFilePlan[i]);
    if (!ok) {
      problem = problem_;
      return false;
    }
    text = out_;
    return true;
  }

 private:
  void Line(const std::string& line) { out_ += line + "\r\n"; }

  bool Fail(std::string why) {
    problem_ = std::move(why);
    return false;
  }

  bool Check() {
    const std::string_view name = g_.roomName.View();
    if (name.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string_view::npos) {
      return Fail("the name holds a line end or an end-of-file character");
    }
    if (!RealText(g_.bounceFactor, bounce_))
      return Fail("the bounce factor is not a finite number");
    if (!RealText(g_.pushStrength, push_)) return Fail("the push strength is not a finite number");
    return true;
  }

  bool Put(const PlanLine& planned) {
    switch (planned.what) {
      case PlannedLine::kName:
        Line(std::string(g_.roomName.View()));
        break;
      case PlannedLine::kNameColour:
        Line(Labelled(std::to_string(g_.nameColour), planned.text));
        break;
      case PlannedLine::kStartCell:
        Line(Labelled(std::to_string(g_.ballCell.x) + " " + std::to_string(g_.ballCell.y) + " " +
                          std::to_string(g_.ballCell.z),
                      planned.text));
        break;
      case PlannedLine::kBallRadius:
        Line(Labelled(std::to_string(g_.ballRadius), planned.text));
        break;
      case PlannedLine::kBounceFactor:
        Line(Labelled(bounce_, planned.text));
        break;
      case PlannedLine::kPushStrength:
        Line(Labelled(push_, planned.text));
        break;
      case PlannedLine::kNote:
        Line(std::string(planned.text));
        break;
      case PlannedLine::kRow:
        return RowLine(planned.y, planned.z);
      case PlannedLine::kWall:
        return WallLine(planned.tileRow);
    }
    return true;
  }

  bool RowLine(int y, int z) {
    std::string cells = std::to_string(z) + " ";
    std::string groups;
    for (int x = 0; x < 6; ++x) {
      char cell = 0, marker = 0;
      if (!CellText(g_.cellCodes[CellIndex(x, y, z)], cell, marker)) {
        return Fail("cell " + CellName(x, y, z) + " has code " +
                    std::to_string(g_.cellCodes[CellIndex(x, y, z)]));
      }
      std::string group;
      if (!GroupText(g_.cellGroups[CellIndex(x, y, z)], group)) {
        return Fail("cell " + CellName(x, y, z) + " has group byte " +
                    std::to_string(g_.cellGroups[CellIndex(x, y, z)]));
      }
      cells += {cell, marker};
      groups += (x ? " " : "") + group;
    }
    Line(cells + "   " + groups);
    return true;
  }

  bool WallLine(int row) {
    std::string line;
    for (int wall = 0; wall < 6; ++wall) {
      line += ' ';
      for (int column = 0; column < 6; ++column) {
        const uint8_t mark = g_.wallMarks[WallTileIndex(wall, row, column)];
        if (mark > 1) {
          return Fail("wall " + std::to_string(wall) + ", row " + std::to_string(row) +
                      ", column " + std::to_string(column) + " has mark " + std::to_string(mark));
        }
        line += mark ? kOpenTile : kClosedTile;
        line += ' ';
      }
    }
    Line(line);
    return true;
  }

  GameState g_{};
  std::string bounce_, push_;
  std::string out_;
  std::string problem_;
};

}  // namespace

bool WriteRoomText(const RoomRecord& record, std::string& text, std::string& problem) {
  auto writer = std::make_unique<Writer>(record);
  return writer->Write(text, problem);
}

}  // namespace qrk
