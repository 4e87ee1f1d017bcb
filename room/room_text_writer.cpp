#include "room/room_text_writer.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "room/game_state.h"
#include "room/room_file_fields.h"

namespace qrk {

namespace {

// A header line: the numbers, then a note for the designer, which the
// reader passes over.
std::string Labelled(const std::string& numbers, std::string_view note) {
  std::string line = numbers;
  line.resize(std::max<size_t>(line.size() + 1, 16), ' ');
  return line + std::string(note);
}

class Writer {
 public:
  explicit Writer(const RoomRecord& record) { LoadRoomRecord(record, g_); }

  bool Write(std::string& text, std::string& problem) {
    if (!Header() || !Cells() || !Walls()) {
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

  bool Header() {
    const std::string_view name = g_.roomName.View();
    if (name.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string_view::npos) {
      return Fail("the name holds a line end or an end-of-file character");
    }
    std::string bounce, push;
    if (!RealText(g_.bounceFactor, bounce)) return Fail("the bounce factor is not a finite number");
    if (!RealText(g_.pushStrength, push)) return Fail("the push strength is not a finite number");
    Line(std::string(name));
    Line(Labelled(std::to_string(g_.nameColour), "name colour"));
    Line("");
    Line(Labelled(std::to_string(g_.ballCell.x) + " " + std::to_string(g_.ballCell.y) + " " +
                      std::to_string(g_.ballCell.z),
                  "start cell x y z"));
    Line(Labelled(std::to_string(g_.ballRadius), "ball radius"));
    Line(Labelled(bounce, "bounce factor"));
    Line("");
    Line(Labelled(push, "push strength"));
    Line("Cells of each layer y: rows z=5 to z=0, columns x=0 to 5 (' marks an item), groups");
    Line("y=0");
    return true;
  }

  bool Cells() {
    for (int y = 0; y < 6; ++y) {
      for (int z = 5; z >= 0; --z) {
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
      }
      Line(y < 5 ? "y=" + std::to_string(y + 1) : "");
    }
    Line("Walls -x +x -y +y -z +z: tile rows 0 to 5, columns 0 to 5 (# marks an opening)");
    return true;
  }

  bool Walls() {
    for (int row = 0; row < 6; ++row) {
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
    }
    return true;
  }

  GameState g_{};
  std::string out_;
  std::string problem_;
};

}  // namespace

bool WriteRoomText(const RoomRecord& record, std::string& text, std::string& problem) {
  auto writer = std::make_unique<Writer>(record);
  return writer->Write(text, problem);
}

}  // namespace qrk
