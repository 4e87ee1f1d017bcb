#include "room/room_file_reader.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "platform/control_characters.h"
#include "platform/dos_file.h"
#include "room/game_state.h"
#include "room/number_text.h"
#include "room/pc_characters.h"
#include "room/room_file_fields.h"
#include "room/room_geometry.h"
#include "room/text_input.h"

namespace qrk {

namespace {

constexpr size_t kRowLineNeeded = 33;  // the sixth group field starts at 33

char At(const std::string& line, size_t i) { return i < line.size() ? line[i] : '\0'; }

int Column(size_t position) { return static_cast<int>(position) + 1; }

// A piece of the file as a designer sees it in an editor: control
// characters written out, other bytes as the PC characters they are.
std::string Quoted(std::string_view text) {
  std::string shown = "\"";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<uint8_t>(text[i]);
    shown +=
        IsControlCharacter(code) ? ControlCharacterText(code) : PcTextAsUtf8(text.substr(i, 1));
  }
  return shown + "\"";
}

// Bytes of 128 and above that all form UTF-8 sequences: a name written by
// a modern editor, which the game will show byte by byte.
bool LooksLikeUtf8(std::string_view text) {
  bool any = false;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    any = any || length > 1;
    i += length;
  }
  return any;
}

// How header numbers are found. The reader's own rule takes a number from
// the next line that has one. Held to their lines, a header line without
// its number is an error instead: that names the line at fault rather than
// what the slide did to every line after it.
enum class HeaderLines { kFollowed, kHeld };

// A header number's text and where it was found.
struct Run {
  std::string text;
  int line = 0;
  int column = 0;
};

class Reader {
 public:
  Reader(GameState& g, TextInput& in, RoomFileReport* report, HeaderLines lines)
      : g_(g), in_(in), report_(report), lines_(lines) {}

  bool Read() {
    ReadHeader();
    ReadCells();
    in_.SkipLine();  // the line before the walls
    ReadWalls();
    if (ok_ && report_) ValueWarnings();
    return ok_ && !in_.ReadFailed();
  }

  // A header number came from a later line than its own.
  bool Slid() const { return slid_; }

 private:
  void Say(Severity severity, int line, int column, std::string text) {
    if (report_) report_->diagnostics.push_back({line, column, severity, std::move(text)});
  }
  void Error(int line, int column, std::string text) {
    ok_ = false;
    Say(Severity::kError, line, column, std::move(text));
  }
  void Warning(int line, int column, std::string text) {
    Say(Severity::kWarning, line, column, std::move(text));
  }

  // The header number that belongs on the current line. The reader's rule
  // takes it from the next line that has one. Held to its line (once the
  // file is found invalid, or when it is read again for the report), a line
  // without it is an error instead, so that one mistake does not make every
  // later line slide. afterAnother: a number of this line has been read.
  bool Next(const std::string& what, bool afterAnother, Run& run) {
    const int own = in_.Line();
    const bool ends = in_.BlankToLineEnd();
    const int end = in_.Column();
    const std::string line = "line " + std::to_string(own);
    if (ends && (!ok_ || lines_ == HeaderLines::kHeld)) {
      Error(own, end,
            afterAnother ? line + " ends before the " + what
                         : line + " holds no number (the " + what + ")");
      run = {};
      return false;
    }
    run = {in_.ReadNumber(), in_.NumberLine(), in_.NumberColumn()};
    if (ends && !run.text.empty()) {
      slid_ = true;
      const int lines = run.line - own;
      Warning(own, end,
              (afterAnother ? line + " ends before the " + what : line + " holds no number") +
                  ": the " + what + " is taken from line " + std::to_string(run.line) +
                  ", and every later line is read " + std::to_string(lines) +
                  (lines == 1 ? " line" : " lines") + " further down");
    }
    return true;
  }

  void NumberError(const char* what, const Run& run, NumberText result, size_t fault,
                   const char* wrong) {
    const size_t at = std::min(fault, run.text.size() - 1);
    Error(run.line, run.column + static_cast<int>(at),
          std::string(what) + " " + Quoted(run.text) + " " +
              (result == NumberText::kOutOfRange ? "is out of range" : wrong));
  }

  // A header integer; the end of the file gives 0. True when it was read.
  bool Integer(const char* what, bool afterAnother, Run& run, int32_t& value) {
    value = 0;
    if (!Next(what, afterAnother, run)) return false;
    if (run.text.empty()) return true;
    size_t fault = 0;
    const NumberText result = ParseNumberText(run.text, value, &fault);
    if (result == NumberText::kOk) return true;
    float real = 0;
    NumberError(what, run, result, fault,
                ParseRealText(run.text, real) == NumberText::kOk ? "is not a whole number"
                                                                 : "is not a number");
    return false;
  }

  void Real(const char* what, Run& run, float& value) {
    value = 0;
    if (!Next(what, false, run) || run.text.empty()) return;
    size_t fault = 0;
    const NumberText result = ParseRealText(run.text, value, &fault);
    if (result != NumberText::kOk) NumberError(what, run, result, fault, "is not a number");
  }

  void ReadHeader() {
    ReadName();
    int32_t v = 0;
    Integer("name colour", false, colour_, v);
    g_.nameColour = static_cast<uint8_t>(v);
    in_.SkipLine();
    in_.SkipLine();
    g_.roomName.Truncate(kRoomNameLength);

    static constexpr const char* kStartNames[3] = {"start x", "start y", "start z"};
    int32_t start[3] = {};
    // A start number that does not read says all there is to say about
    // the rest of its line.
    for (int axis = 0; axis < 3; ++axis) {
      if (!Integer(kStartNames[axis], axis > 0, start_[axis], start[axis])) break;
    }
    in_.SkipLine();
    g_.ballCell = {static_cast<int16_t>(start[0]), static_cast<int16_t>(start[1]),
                   static_cast<int16_t>(start[2])};
    g_.ballPos = StartCellCentre(g_.ballCell);

    Integer("ball radius", false, radius_, v);
    g_.ballRadius = static_cast<uint8_t>(v);
    in_.SkipLine();
    Real("bounce factor", bounce_, g_.bounceFactor);
    in_.SkipLine();
    in_.SkipLine();
    Run push;
    Real("push strength", push, g_.pushStrength);
    in_.SkipLine();
    in_.SkipLine();
    in_.SkipLine();
  }

  void ReadName() {
    const std::string line = in_.ReadLine();
    g_.roomName.Assign(line);
    if (!report_) return;
    const std::string_view kept = std::string_view(line).substr(0, kRoomNameLength);
    if (line.size() > kRoomNameLength) {
      Warning(
          1, Column(kRoomNameLength),
          "the name is longer than 40 characters; the game keeps \"" + PcTextAsUtf8(kept) + "\"");
    }
    if (LooksLikeUtf8(line)) {
      const size_t first = static_cast<size_t>(
          std::find_if(line.begin(), line.end(), [](char c) { return c & 0x80; }) - line.begin());
      Warning(1, Column(first),
              "the name is written in UTF-8, but the game shows each byte as a PC character: \"" +
                  PcTextAsUtf8(kept) + "\"");
    }
  }

  // Row and wall characters stand at fixed positions: a tab, which an
  // editor shows as several spaces, moves everything after it.
  void TabWarning(int lineNumber, const std::string& line) {
    const size_t tab = line.find('\t');
    if (report_ && tab != std::string::npos) {
      Warning(lineNumber, Column(tab),
              "a tab where a space is expected: it counts as one character, so the positions "
              "after it are not where an editor shows them");
    }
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
    rowLines_[y * 6 + z] = lineNumber;
    const std::string row = "the row line of y=" + std::to_string(y) + ", z=" + std::to_string(z);
    if (missing && !reportedEnd_) {
      reportedEnd_ = true;
      Error(lineNumber, 0, "the file ends before " + row);
    } else if (!missing && line.size() < kRowLineNeeded) {
      Error(lineNumber, Column(line.size()),
            row + " ends after " + std::to_string(line.size()) +
                " characters; its group numbers need " + std::to_string(kRowLineNeeded));
    }
    TabWarning(lineNumber, line);
    for (int x = 0; x < 6; ++x) {
      const size_t cell = CellPosition(x);
      const uint8_t code = CellCodeOf(At(line, cell), At(line, MarkerPosition(x)));
      g_.cellCodes[CellIndex(x, y, z)] = code;
      if (code >= 128) {
        ++g_.blocksLeft;
      } else if (cell < line.size() && line[cell] != kEmptyCell && line[cell] != '\t') {
        Warning(lineNumber, Column(cell),
                "cell " + CellName(x, y, z) + " is empty: " + Quoted(line.substr(cell, 1)) +
                    " is not a block (blocks are 1 to 9 and A to F)");
      }

      const size_t at = GroupPosition(x);
      const std::string text = at < line.size() ? line.substr(at, kGroupWidth) : std::string();
      int32_t group = 0;
      size_t fault = 0;
      const NumberText result = ParseNumberText(text, group, &fault);
      g_.cellGroups[CellIndex(x, y, z)] = GroupByteOf(group);
      if (result == NumberText::kOk) continue;
      ok_ = false;
      if (!text.empty()) {
        Error(lineNumber, Column(at + std::min(fault, text.size() - 1)),
              "group " + Quoted(text) + " of cell " + CellName(x, y, z) + " is not a number");
      }
    }
  }

  void ReadWalls() {
    for (int row = 0; row < 6; ++row) {
      const int lineNumber = in_.Line();
      const std::string line = in_.ReadLine();
      TabWarning(lineNumber, line);
      for (int wall = 0; wall < 6; ++wall) {
        for (int column = 0; column < 6; ++column) {
          g_.wallMarks[WallTileIndex(wall, row, column)] =
              At(line, WallTilePosition(wall, column)) == kOpenTile ? 1 : 0;
        }
      }
    }
  }

  // What reads but will not play as it looks.
  void ValueWarnings() {
    if (g_.nameColour == 0) {
      Warning(colour_.line, colour_.column, "the name colour is 0, black: the name cannot be seen");
    }
    const CellCoord& s = g_.ballCell;
    const int16_t start[3] = {s.x, s.y, s.z};
    const std::string cell =
        "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.z) + ")";
    const auto outside = std::find_if(start, start + 3, [](int16_t c) { return c < 0 || c > 5; });
    if (outside != start + 3) {
      const Run& at = start_[outside - start];
      Warning(at.line, at.column, "the start cell " + cell + " lies outside the room (0 to 5)");
    } else if (g_.cellCodes[CellIndex(s.x, s.y, s.z)] >= 128) {
      Warning(rowLines_[s.y * 6 + s.z], Column(CellPosition(s.x)),
              "the start cell " + cell + " holds a block");
    }
    if (g_.ballRadius == 0) {
      Warning(radius_.line, radius_.column, "the ball radius is 0");
    } else if (g_.ballRadius >= 32) {
      Warning(radius_.line, radius_.column,
              "the ball radius " + std::to_string(g_.ballRadius) + " is a cell or more");
    }
    if (g_.bounceFactor < 0) {
      Warning(bounce_.line, bounce_.column, "the bounce factor " + bounce_.text + " is negative");
    }
    if (g_.blocksLeft == 0) {
      Warning(rowLines_[5], 0, "the room has no blocks: it is cleared at once");
    }
  }

  GameState& g_;
  TextInput& in_;
  RoomFileReport* report_;
  HeaderLines lines_;
  bool ok_ = true;
  bool slid_ = false;
  bool reportedEnd_ = false;
  // Where the values of the warnings stand.
  Run colour_, start_[3], radius_, bounce_;
  std::array<int, 36> rowLines_{};  // the row line of block y, row z at y * 6 + z
};

struct Pass {
  bool ok = false;
  bool slid = false;
};

Pass ReadPass(GameState& g, TextInput& in, RoomFileReport* report, HeaderLines lines) {
  Reader reader(g, in, report, lines);
  const bool ok = reader.Read();
  return {ok, reader.Slid()};
}

using PassFunction = std::function<Pass(GameState&, RoomFileReport*, HeaderLines)>;

// A file that does not read because a header number slid to a later line is
// read again, for the report only, with the header numbers held to their
// lines.
bool ReadRoom(GameState& g, RoomFileReport* report, const PassFunction& pass) {
  const Pass first = pass(g, report, HeaderLines::kFollowed);
  if (!report) return first.ok;
  if (!first.ok && first.slid && !report->unreadable) {
    RoomFileReport held;
    auto scratch = std::make_unique<GameState>();
    pass(*scratch, &held, HeaderLines::kHeld);
    if (!held.unreadable) report->diagnostics = std::move(held.diagnostics);
  }
  std::stable_sort(report->diagnostics.begin(), report->diagnostics.end(),
                   [](const RoomDiagnostic& a, const RoomDiagnostic& b) {
                     return a.line != b.line ? a.line < b.line : a.column < b.column;
                   });
  return first.ok;
}

void Unreadable(RoomFileReport* report, int line, std::string text) {
  if (!report) return;
  report->unreadable = true;
  report->diagnostics.push_back({line, 0, Severity::kError, std::move(text)});
}

}  // namespace

int RoomFileReport::Count(Severity severity) const {
  return static_cast<int>(
      std::count_if(diagnostics.begin(), diagnostics.end(),
                    [&](const RoomDiagnostic& d) { return d.severity == severity; }));
}

Vec3 StartCellCentre(const CellCoord& cell) {
  return {CellCentre(cell.x), CellCentre(cell.y), CellCentre(cell.z)};
}

uint8_t CellCodeOf(char cell, char marker) {
  uint8_t code = 0;
  if (cell >= '1' && cell <= '9') code = static_cast<uint8_t>(192 + (cell - '0'));
  if (cell >= 'A' && cell <= 'F') code = static_cast<uint8_t>(192 + 10 + (cell - 'A'));
  if (marker == kItemMarker) code = static_cast<uint8_t>(code + kItemMarkerBit);
  return code;
}

uint8_t GroupByteOf(int32_t group) {
  const uint8_t v = static_cast<uint8_t>(group);
  return v >= 4 && v <= 31 ? static_cast<uint8_t>(v * 8) : kNoGroupByte;
}

bool ReadRoomBytes(GameState& g, std::span<const uint8_t> bytes, RoomFileReport* report) {
  return ReadRoom(g, report, [&](GameState& target, RoomFileReport* r, HeaderLines lines) {
    TextInput in(bytes);
    return ReadPass(target, in, r, lines);
  });
}

bool ReadRoomFile(GameState& g, std::string_view name, RoomFileReport* report) {
  return ReadRoom(g, report, [&](GameState& target, RoomFileReport* r, HeaderLines lines) {
    DosFile file;
    const IoStatus opened = file.Open(name, DosFile::Mode::kRead);
    if (!opened.ok()) {
      const bool notRegular = IsNotRegularFile(opened);
      if (r) r->notRegularFile = notRegular;
      Unreadable(r, 0, notRegular ? kNotRegularFile : "cannot be read: " + opened.detail);
      return Pass{};
    }
    TextInput in(file);
    const Pass pass = ReadPass(target, in, r, lines);
    if (in.ReadFailed()) Unreadable(r, in.Line(), "read error");
    return pass;
  });
}

}  // namespace qrk
