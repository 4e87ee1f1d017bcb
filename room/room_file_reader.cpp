#include "room/room_file_reader.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "platform/control_characters.h"
#include "platform/dos_file.h"
#include "room/cell_bytes.h"
#include "room/counted_text.h"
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

// How one pass reads the file: the header rule, an empty line to read as
// if it stood before that line (0: none), and where to say where the
// values stood.
struct PassOptions {
  HeaderLines lines = HeaderLines::kFollowed;
  int emptyLineBefore = 0;
  RoomFilePlaces* places = nullptr;
};

// A header number's text and where it was found.
struct Run {
  std::string text;
  TextSpan span;
};

class Reader {
 public:
  Reader(GameState& g, TextInput& in, RoomFileReport* report, HeaderLines lines)
      : g_(g), in_(in), report_(report), lines_(lines) {}

  bool Read() {
    g_.blocksLeft = 0;
    for (const PlanLine& line : kRoomFilePlan) Take(line);
    g_.roomName.Truncate(kRoomNameLength);
    if (ok_ && report_) ValueWarnings();
    return ok_ && !in_.ReadFailed();
  }

  // A header number came from a later line than its own.
  bool Slid() const { return slid_; }

  RoomFilePlaces Places() const {
    RoomFilePlaces places = places_;
    places.colour = colour_.span;
    for (int axis = 0; axis < 3; ++axis) places.start[axis] = start_[axis].span;
    places.radius = radius_.span;
    places.bounce = bounce_.span;
    places.push = push_.span;
    return places;
  }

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
  void Warning(const TextSpan& at, std::string text) {
    Warning(at.line, at.column, std::move(text));
  }

  void Take(const PlanLine& planned) {
    int32_t v = 0;
    switch (planned.what) {
      case PlannedLine::kName:
        return ReadName();
      case PlannedLine::kNameColour:
        Integer("name colour", false, colour_, v);
        g_.nameColour = static_cast<uint8_t>(v);
        break;
      case PlannedLine::kStartCell:
        ReadStart();
        break;
      case PlannedLine::kBallRadius:
        Integer("ball radius", false, radius_, v);
        g_.ballRadius = static_cast<uint8_t>(v);
        break;
      case PlannedLine::kBounceFactor:
        Real("bounce factor", bounce_, g_.bounceFactor);
        break;
      case PlannedLine::kPushStrength:
        Real("push strength", push_, g_.pushStrength);
        break;
      case PlannedLine::kNote:
        break;
      case PlannedLine::kRow:
        return ReadRowLine(planned.y, planned.z);
      case PlannedLine::kWall:
        return ReadWallLine(planned.tileRow);
    }
    in_.SkipLine();  // the rest of a header number's line, or a line passed over
  }

  // The next line, and where it stands.
  std::string Line(TextSpan& span) {
    span.line = in_.Line();
    span.column = 1;
    span.present = !in_.AtEnd();
    span.begin = in_.Offset();
    std::string line = in_.ReadLine();
    span.end = in_.LineEndOffset();
    return line;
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
    run.text = in_.ReadNumber();
    run.span = {in_.NumberOffset(), in_.NumberOffset() + run.text.size(), in_.NumberLine(),
                in_.NumberColumn(), !run.text.empty()};
    if (ends && !run.text.empty()) {
      slid_ = true;
      const int lines = run.span.line - own;
      Warning(own, end,
              (afterAnother ? line + " ends before the " + what : line + " holds no number") +
                  ": the " + what + " is taken from line " + std::to_string(run.span.line) +
                  ", and every later line is read " + CountedText(lines, "line") + " further down");
    }
    return true;
  }

  void NumberError(const char* what, const Run& run, NumberText result, size_t fault,
                   const char* wrong) {
    const size_t at = std::min(fault, run.text.size() - 1);
    Error(run.span.line, run.span.column + static_cast<int>(at),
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

  void ReadStart() {
    static constexpr const char* kStartNames[3] = {"start x", "start y", "start z"};
    int32_t start[3] = {};
    // A start number that does not read says all there is to say about
    // the rest of its line.
    for (int axis = 0; axis < 3; ++axis) {
      if (!Integer(kStartNames[axis], axis > 0, start_[axis], start[axis])) break;
    }
    g_.ballCell = {static_cast<int16_t>(start[0]), static_cast<int16_t>(start[1]),
                   static_cast<int16_t>(start[2])};
    g_.ballPos = StartCellCentre(g_.ballCell);
  }

  void ReadName() {
    const std::string line = Line(places_.name);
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

  void ReadRowLine(int y, int z) {
    TextSpan& span = places_.rows[RowLineIndex(y, z)];
    const std::string line = Line(span);
    const int lineNumber = span.line;
    const std::string row = "the row line of y=" + std::to_string(y) + ", z=" + std::to_string(z);
    if (!span.present && !reportedEnd_) {
      reportedEnd_ = true;
      Error(lineNumber, 0, "the file ends before " + row);
    } else if (span.present && line.size() < kRowLineNeeded) {
      Error(lineNumber, Column(line.size()),
            row + " ends after " + std::to_string(line.size()) +
                " characters; its group numbers need " + std::to_string(kRowLineNeeded));
    }
    TabWarning(lineNumber, line);
    for (int x = 0; x < 6; ++x) {
      const size_t cell = CellPosition(x);
      const uint8_t code = CellCodeOf(At(line, cell), At(line, MarkerPosition(x)));
      g_.cellCodes[CellIndex(x, y, z)] = code;
      if (!IsEmpty(code)) {
        ++g_.blocksLeft;
      } else if (cell < line.size() && line[cell] != kEmptyCell && line[cell] != '\t') {
        Warning(lineNumber, Column(cell),
                "cell " + CellName(x, y, z) + " is empty: " + Quoted(line.substr(cell, 1)) +
                    " is not a block (blocks are 1 to 9 and A to F)");
      } else if (At(line, cell) == kEmptyCell && At(line, MarkerPosition(x)) == kItemMarker) {
        Warning(lineNumber, Column(MarkerPosition(x)),
                "the item marker of cell " + CellName(x, y, z) +
                    " marks an empty cell: only a block carries an item");
      }

      const size_t at = GroupPosition(x);
      const std::string text = at < line.size() ? line.substr(at, kGroupWidth) : std::string();
      int32_t group = 0;
      size_t fault = 0;
      const NumberText result = ParseNumberText(text, group, &fault);
      g_.cellGroups[CellIndex(x, y, z)] = GroupByteOf(group);
      if (result == NumberText::kOk) {
        if (IsBlock(code) && group != 0 && !IsGroup(group)) {
          Warning(lineNumber, Column(at + text.find_first_not_of(' ')),
                  "group " + Quoted(text) + " of cell " + CellName(x, y, z) +
                      " is not 4 to 31: the block takes group " +
                      std::to_string(GroupOf(GroupByteOf(group))));
        }
        continue;
      }
      ok_ = false;
      if (!text.empty()) {
        Error(lineNumber, Column(at + std::min(fault, text.size() - 1)),
              "group " + Quoted(text) + " of cell " + CellName(x, y, z) + " is not a number");
      }
    }
  }

  void ReadWallLine(int row) {
    TextSpan& span = places_.walls[row];
    const std::string line = Line(span);
    TabWarning(span.line, line);
    for (int wall = 0; wall < 6; ++wall) {
      for (int column = 0; column < 6; ++column) {
        g_.wallMarks[WallTileIndex(wall, row, column)] =
            At(line, WallTilePosition(wall, column)) == kOpenTile ? 1 : 0;
      }
    }
  }

  // What reads but will not play as it looks.
  void ValueWarnings() {
    ColourWarning();
    StartWarning();
    RadiusWarning();
    BounceWarning();
    PushWarning();
    if (g_.blocksLeft == 0) {
      Warning(places_.rows[RowLineIndex(0, 5)].line, 0,
              "the room has no blocks: it is cleared at once");
    }
  }

  // The name is drawn in the brightest shade of group nameColour mod 32;
  // that of group 0 is black, as the backdrop is.
  void ColourWarning() {
    if (g_.nameColour == 0) {
      Warning(colour_.span, "the name colour is 0, black: the name cannot be seen");
    } else if (g_.nameColour % 32 == 0) {
      Warning(colour_.span, "the name colour " + colour_.text +
                                " is black, as 0 is (the game counts colours modulo 32): the "
                                "name cannot be seen");
    }
  }

  void StartWarning() {
    const CellCoord& s = g_.ballCell;
    const int16_t start[3] = {s.x, s.y, s.z};
    const std::string cell =
        "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.z) + ")";
    const auto outside = std::find_if(start, start + 3, [](int16_t c) { return c < 0 || c > 5; });
    if (outside != start + 3) {
      Warning(start_[outside - start].span,
              "the start cell " + cell + " lies outside the room (0 to 5)");
    } else if (!IsEmpty(g_.cellCodes[CellIndex(s.x, s.y, s.z)])) {
      Warning(places_.rows[RowLineIndex(s.y, s.z)].line, Column(CellPosition(s.x)),
              "the start cell " + cell + " holds a block");
    }
  }

  // A cell is 32 across; a ball bounces off a block or a wall when it comes
  // within its radius of the face between them, and touches only the cells
  // next to its own.
  void RadiusWarning() {
    const int r = g_.ballRadius;
    const std::string radius = "the ball radius " + std::to_string(r);
    if (r == 0) {
      Warning(radius_.span,
              "the ball radius is 0: nothing bounces the ball, and it leaves the room at the "
              "first wall it reaches");
    } else if (r == kCellSize / 2) {
      Warning(radius_.span, radius +
                                " fills a cell: the ball hits the blocks on both sides of a gap "
                                "unless it runs exactly down its middle");
    } else if (r > kCellSize / 2 && r < kCellSize) {
      Warning(radius_.span, radius +
                                " is more than half a cell: the ball cannot pass between two "
                                "blocks without hitting one");
    } else if (r >= kCellSize) {
      Warning(radius_.span, radius +
                                " is a cell or more: the ball reaches past the cells next to "
                                "its own, which the game never tests");
    }
  }

  // A bounce puts the ball back where it stood and multiplies its velocity
  // by the factor.
  void BounceWarning() {
    const std::string factor = "the bounce factor " + bounce_.text;
    if (g_.bounceFactor > 1) {
      Warning(bounce_.span, factor +
                                " is above 1: the ball gains speed at every bounce until it "
                                "flies out through a wall");
    } else if (g_.bounceFactor == 0) {
      Warning(bounce_.span, "the bounce factor is 0: every bounce stops the ball dead");
    } else if (g_.bounceFactor < 0) {
      Warning(bounce_.span, factor +
                                " is below 0: every bounce sends the ball back into what it "
                                "hit, and it clings there");
    }
  }

  // A push adds the push strength / 2000 to the velocity, every step.
  void PushWarning() {
    if (g_.pushStrength == 0) {
      Warning(push_.span, "the push strength is 0: no push can move the ball");
    } else if (g_.pushStrength < 0) {
      Warning(push_.span, "the push strength " + push_.text +
                              " is below 0: every push moves the ball the other way");
    }
  }

  GameState& g_;
  TextInput& in_;
  RoomFileReport* report_;
  HeaderLines lines_;
  bool ok_ = true;
  bool slid_ = false;
  bool reportedEnd_ = false;
  Run colour_, start_[3], radius_, bounce_, push_;
  RoomFilePlaces places_;
};

struct Pass {
  bool ok = false;
  bool slid = false;
};

Pass ReadPass(GameState& g, TextInput& in, RoomFileReport* report, const PassOptions& options) {
  in.InsertEmptyLineBefore(options.emptyLineBefore);
  Reader reader(g, in, report, options.lines);
  const bool ok = reader.Read();
  if (options.places) *options.places = reader.Places();
  return {ok, reader.Slid()};
}

using PassFunction = std::function<Pass(GameState&, RoomFileReport*, const PassOptions&)>;

// A pass for the report alone, with the header numbers held to their
// lines. False when the file could not be read.
bool HeldPass(const PassFunction& pass, int emptyLineBefore, RoomFileReport& report) {
  auto scratch = std::make_unique<GameState>();
  pass(*scratch, &report, {HeaderLines::kHeld, emptyLineBefore, nullptr});
  return !report.unreadable;
}

// A missing line makes every line after it read as the one before it
// should have been, which shows as errors from there on, often far from
// the place. An empty line is put back before each line in turn: where
// that leaves fewer errors than there are, and the fewest errors on the
// other lines than the one put back (whose own errors say what the
// missing line must hold), a line seems to be missing. That place comes
// first in the report; where several places do as well, it names them
// all.
void NameMissingLine(RoomFileReport& report, const PassFunction& pass) {
  RoomFileReport asItStands;
  if (!HeldPass(pass, 0, asItStands)) return;
  const int errors = asItStands.Count(Severity::kError);
  int last = 0;  // a line put back after the last error changes nothing
  for (const RoomDiagnostic& d : asItStands.diagnostics) {
    if (d.severity == Severity::kError) last = std::max(last, d.line);
  }
  std::pair<int, int> best{errors, 0};  // errors on the other lines, on the one put back
  int first = 0, through = 0;
  for (int before = 1; before <= std::min(last, kRoomFileLines); ++before) {
    RoomFileReport trial;
    if (!HeldPass(pass, before, trial)) return;
    std::pair<int, int> tally{0, 0};
    for (const RoomDiagnostic& d : trial.diagnostics) {
      if (d.severity == Severity::kError) ++(d.line == before ? tally.second : tally.first);
    }
    if (tally.first + tally.second >= errors) continue;
    if (tally < best) {
      best = tally;
      first = through = before;
    } else if (tally == best) {
      through = before;
    }
  }
  if (first == 0) return;
  const std::string where = first == through ? "before line " + std::to_string(first)
                                             : "between lines " + std::to_string(first - 1) +
                                                   " and " + std::to_string(through);
  report.diagnostics.insert(report.diagnostics.begin(),
                            {first, 0, Severity::kError,
                             "a line seems to be missing " + where +
                                 ": the lines after it read as they would one line further down"});
}

// A file that does not read because a header number slid to a later line is
// read again, for the report only, with the header numbers held to their
// lines.
bool ReadRoom(GameState& g, RoomFileReport* report, RoomFilePlaces* places,
              const PassFunction& pass) {
  const Pass first = pass(g, report, {HeaderLines::kFollowed, 0, places});
  if (!report) return first.ok;
  if (!first.ok && first.slid && !report->unreadable) {
    RoomFileReport held;
    if (HeldPass(pass, 0, held)) report->diagnostics = std::move(held.diagnostics);
  }
  if (!first.ok && !report->unreadable) NameMissingLine(*report, pass);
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

bool ReadRoomBytes(GameState& g, std::span<const uint8_t> bytes, RoomFileReport* report,
                   RoomFilePlaces* places) {
  return ReadRoom(g, report, places,
                  [&](GameState& target, RoomFileReport* r, const PassOptions& options) {
                    TextInput in(bytes);
                    return ReadPass(target, in, r, options);
                  });
}

bool ReadRoomFile(GameState& g, std::string_view name, RoomFileReport* report) {
  // Opened once: the passes for the report (as many as the file has lines)
  // each read the same file again from its start.
  DosFile file;
  const IoStatus opened = file.Open(name, DosFile::Mode::kRead);
  return ReadRoom(
      g, report, nullptr, [&](GameState& target, RoomFileReport* r, const PassOptions& options) {
        if (!opened.ok()) {
          const bool notRegular = IsNotRegularFile(opened);
          if (r) r->notRegularFile = notRegular;
          Unreadable(r, 0, notRegular ? kNotRegularFile : "cannot be read: " + opened.detail);
          return Pass{};
        }
        if (!file.Seek(0).ok()) {
          Unreadable(r, 1, "read error");
          return Pass{};
        }
        TextInput in(file);
        const Pass pass = ReadPass(target, in, r, options);
        if (in.ReadFailed()) Unreadable(r, in.Line(), "read error");
        return pass;
      });
}

}  // namespace qrk
