#include "room/room_file_rewriter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "room/cell_bytes.h"
#include "room/game_state.h"
#include "room/room_file_fields.h"
#include "room/room_file_reader.h"
#include "room/room_record.h"
#include "room/room_text_writer.h"
#include "room/text_input.h"

namespace qrk {

namespace {

constexpr char kEndOfFile = 26;

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The first line past the end of the text, where added lines begin.
int FirstMissingLine(std::string_view text) {
  TextInput count(Bytes(text));
  while (!count.AtEnd()) count.SkipLine();
  return count.Line();
}

// The text of each line of the file that changes, and the lines added past
// its end; the rest is copied.
class Rewriter {
 public:
  // places: where the reader found each value of base, which reads as was.
  Rewriter(std::string_view base, const GameState& was, const RoomFilePlaces& places,
           const GameState& room)
      : base_(base), was_(was), places_(places), room_(room) {
    textEnd_ = std::min(base_.find(kEndOfFile), base_.size());
  }

  bool Rewrite(std::string& text, std::string& problem) {
    if (!Header() || !Cells() || !Walls()) {
      problem = problem_;
      return false;
    }
    text = Assemble();
    return true;
  }

 private:
  struct Change {
    TextSpan span;
    std::string text;
  };

  bool Fail(std::string why) {
    problem_ = std::move(why);
    return false;
  }

  void Replace(const TextSpan& span, std::string text) {
    changes_.push_back({span, std::move(text)});
  }

  // A header number's run replaced by another. A run can end without a
  // blank after it only where the reader's 32 characters run out; a
  // shorter number put there must not join the characters that follow.
  void ReplaceNumber(const TextSpan& span, std::string text) {
    if (span.end<textEnd_&& static_cast<unsigned char>(base_[span.end])> ' ') text += ' ';
    Replace(span, std::move(text));
  }

  bool Header() {
    const std::string_view name = room_.roomName.View();
    if (name != was_.roomName.View()) {
      if (name.size() > kRoomNameLength) return Fail("the name is longer than 40 characters");
      if (name.find_first_of(std::string_view("\r\n\x1A", 3)) != std::string_view::npos) {
        return Fail("the name holds a line end or an end-of-file character");
      }
      Replace(places_.name, std::string(name));
    }
    if (room_.nameColour != was_.nameColour) {
      ReplaceNumber(places_.colour, std::to_string(room_.nameColour));
    }
    const int16_t start[3] = {room_.ballCell.x, room_.ballCell.y, room_.ballCell.z};
    const int16_t wasStart[3] = {was_.ballCell.x, was_.ballCell.y, was_.ballCell.z};
    for (int axis = 0; axis < 3; ++axis) {
      if (start[axis] != wasStart[axis]) {
        ReplaceNumber(places_.start[axis], std::to_string(start[axis]));
      }
    }
    if (room_.ballRadius != was_.ballRadius) {
      ReplaceNumber(places_.radius, std::to_string(room_.ballRadius));
    }
    return Real(places_.bounce, was_.bounceFactor, room_.bounceFactor, "bounce factor") &&
           Real(places_.push, was_.pushStrength, room_.pushStrength, "push strength");
  }

  bool Real(const TextSpan& span, float was, float now, const char* what) {
    // Compared as stored: -0 is not 0, and the file must say which.
    if (std::memcmp(&was, &now, sizeof now) == 0) return true;
    std::string text;
    if (!RealText(now, text)) return Fail(std::string("the ") + what + " is not a finite number");
    ReplaceNumber(span, std::move(text));
    return true;
  }

  // The line's characters, to change in place.
  std::string LineText(const TextSpan& span) const {
    return std::string(base_.substr(span.begin, span.end - span.begin));
  }

  static void Put(std::string& line, size_t at, std::string_view text, char (*fill)(size_t)) {
    while (line.size() < at) line += fill(line.size());
    line.resize(std::max(line.size(), at + text.size()));
    std::copy(text.begin(), text.end(), line.begin() + static_cast<std::ptrdiff_t>(at));
  }

  static char Blank(size_t) { return ' '; }
  // A wall line made longer shows closed tiles where its tiles stand.
  static char WallFill(size_t i) { return i % 13 % 2 == 1 ? kClosedTile : ' '; }

  bool Cells() {
    for (int y = 0; y < 6; ++y) {
      for (int z = 5; z >= 0; --z) {
        const TextSpan& span = places_.rows[RowLineIndex(y, z)];
        std::string line = LineText(span);
        bool changed = false;
        for (int x = 0; x < 6; ++x) {
          const int i = CellIndex(x, y, z);
          const uint8_t code = room_.cellCodes[i], wasCode = was_.cellCodes[i];
          char cell = 0, marker = 0;
          if (!CellText(code, cell, marker))
            return Fail("cell " + CellName(x, y, z) + " cannot be written");
          // The cell character and the marker each only where they change.
          if ((code & ~kCarriesItemBit) != (wasCode & ~kCarriesItemBit)) {
            Put(line, CellPosition(x), std::string_view(&cell, 1), Blank);
            changed = true;
          }
          if ((code & kCarriesItemBit) != (wasCode & kCarriesItemBit)) {
            Put(line, MarkerPosition(x), std::string_view(&marker, 1), Blank);
            changed = true;
          }
          if (room_.cellGroups[i] != was_.cellGroups[i]) {
            std::string group;
            if (!GroupText(room_.cellGroups[i], group)) {
              return Fail("cell " + CellName(x, y, z) + " has a group that cannot be written");
            }
            // Group 16 reads as "00" too; a block says it as 16.
            if (group == "00" && IsBlock(code)) group = "16";
            Put(line, GroupPosition(x), group, Blank);
            changed = true;
          }
        }
        if (changed) Replace(span, std::move(line));
      }
    }
    return true;
  }

  bool Walls() {
    for (int row = 0; row < 6; ++row) {
      const TextSpan& span = places_.walls[row];
      std::string line = LineText(span);
      bool changed = false;
      for (int wall = 0; wall < 6; ++wall) {
        for (int column = 0; column < 6; ++column) {
          const int i = WallTileIndex(wall, row, column);
          if (room_.wallMarks[i] > 1) return Fail("a wall mark is neither 0 nor 1");
          if (room_.wallMarks[i] == was_.wallMarks[i]) continue;
          const char tile = room_.wallMarks[i] ? kOpenTile : kClosedTile;
          Put(line, WallTilePosition(wall, column), std::string_view(&tile, 1), WallFill);
          changed = true;
        }
      }
      if (changed) Replace(span, std::move(line));
    }
    return true;
  }

  // The line end the file uses, for the lines added to it.
  std::string_view LineEnd() const {
    const size_t at = base_.substr(0, textEnd_).find_first_of("\r\n");
    if (at == std::string_view::npos) return "\r\n";
    if (base_[at] == '\n') return "\n";
    return at + 1 < textEnd_ && base_[at + 1] == '\n' ? "\r\n" : "\r";
  }

  // Changes within the file in the order of their places; lines past its
  // end are added after it, with the lines between them left empty.
  std::string Assemble() {
    std::vector<Change> inside, past;
    for (Change& c : changes_) (c.span.present ? inside : past).push_back(std::move(c));
    std::sort(inside.begin(), inside.end(),
              [](const Change& a, const Change& b) { return a.span.begin < b.span.begin; });
    std::sort(past.begin(), past.end(),
              [](const Change& a, const Change& b) { return a.span.line < b.span.line; });

    std::string out;
    size_t at = 0;
    for (const Change& c : inside) {
      out.append(base_.substr(at, c.span.begin - at));
      out += c.text;
      at = c.span.end;
    }
    out.append(base_.substr(at, textEnd_ - at));
    if (!past.empty()) {
      const std::string_view end = LineEnd();
      if (textEnd_ > 0 && base_[textEnd_ - 1] != '\r' && base_[textEnd_ - 1] != '\n') out += end;
      int line = FirstMissingLine(base_);
      for (const Change& c : past) {
        for (; line < c.span.line; ++line) out += end;
        out += c.text;
        out += end;
        ++line;
      }
    }
    out.append(base_.substr(textEnd_));
    return out;
  }

  std::string_view base_;
  const GameState& was_;
  const RoomFilePlaces& places_;
  const GameState& room_;
  size_t textEnd_ = 0;
  std::vector<Change> changes_;
  std::string problem_;
};

}  // namespace

bool RewriteRoomText(std::string_view base, const GameState& room, std::string& text,
                     std::string& problem) {
  auto was = std::make_unique<GameState>();
  RoomFilePlaces places;
  if (!ReadRoomBytes(*was, Bytes(base), nullptr, &places)) {
    problem = "the file does not read as a room";
    return false;
  }
  return Rewriter(base, *was, places, room).Rewrite(text, problem);
}

bool NewRoomText(const GameState& room, std::string& text, std::string& problem) {
  auto copy = std::make_unique<GameState>(room);
  std::string padded;
  // The record pads the name with spaces; the rewrite gives it back as it is.
  return WriteRoomText(BuildRoomRecord(*copy), padded, problem) &&
         RewriteRoomText(padded, room, text, problem);
}

}  // namespace qrk
