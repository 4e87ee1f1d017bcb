#include "room/room_file_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "room/game_state.h"
#include "tests/room/room_fixture.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

using test::Join;
using test::RoomLines;

// One run of the reader. g exists before the reader starts, so the state can be examined after a
// failed read too.
struct Read {
  std::unique_ptr<GameState> g = std::make_unique<GameState>();
  RoomFileReport report;
  bool ok = false;
};

// The length goes with the pointer, so line ends and a character 26 reach the reader untouched.
// State and report are returned whatever the verdict; the tests of invalid files depend on that.
Read ReadText(const std::string& text) {
  Read r;
  r.ok =
      ReadRoomBytes(*r.g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &r.report);
  return r;
}

Read ReadLines(const std::vector<std::string>& lines) { return ReadText(Join(lines)); }

// Drops the warnings, because a valid file may carry some: lower-case letters in a row line are
// warned about while ok stays true.
std::vector<RoomDiagnostic> Errors(const RoomFileReport& report) {
  std::vector<RoomDiagnostic> errors;
  for (const RoomDiagnostic& d : report.diagnostics) {
    if (d.severity == Severity::kError) errors.push_back(d);
  }
  return errors;
}

TEST(ReadRoomFile, ReadsEveryField) {
  const Read r = ReadLines(RoomLines());
  ASSERT_TRUE(r.ok);
  const GameState& g = *r.g;
  EXPECT_EQ(g.roomName.View(), "Test room");
  EXPECT_EQ(g.nameColour, 3);
  EXPECT_EQ(g.ballCell, (CellCoord{2, 0, 5}));
  // Cell c lies at 32 * c - 80 on its axis: 2 gives -16, 0 gives -80 and 5 gives 80.
  EXPECT_EQ(g.ballPos, (Vec3{-16, -80, 80}));
  EXPECT_EQ(g.ballRadius, 12);
  EXPECT_EQ(g.bounceFactor, 0.8f);
  EXPECT_EQ(g.pushStrength, 0.05f);
  // A block's code is 192 plus its kind, F being 15, and an item adds 32; an empty cell is 0. The
  // groups below are the file's numbers times 8: 04 gives 32, 31 gives 248.
  const uint8_t codes[6] = {193, 194 + 32, 0, 0, 195, 207};
  const uint8_t groups[6] = {32, 40, 48, 248, 248, 80};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(g.cellCodes[CellIndex(x, 0, 5)], codes[x]) << x;
    EXPECT_EQ(g.cellGroups[CellIndex(x, 0, 5)], groups[x]) << x;
  }
  EXPECT_EQ(g.cellGroups[CellIndex(0, 0, 4)], 128) << "group 0 gives 128";
  EXPECT_EQ(g.blocksLeft, 4);
  // A sum of 2 over the whole array, with the two tiles below at 1, shows that no other tile is
  // marked.
  int marks = 0;
  for (uint8_t m : g.wallMarks) marks += m;
  EXPECT_EQ(marks, 2);
  EXPECT_EQ(g.wallMarks[WallTileIndex(0, 0, 0)], 1);
  EXPECT_EQ(g.wallMarks[WallTileIndex(1, 0, 4)], 1);
  EXPECT_TRUE(r.report.diagnostics.empty());
}

TEST(ReadRoomFile, EveryLineEndReadsTheSame) {
  // The yardstick for the other two. Were CR and LF counted as two line ends, its later lines
  // would be read in the wrong places.
  const Read crlf = ReadText(Join(RoomLines(), "\r\n"));
  for (const char* end : {"\r", "\n"}) {
    const Read other = ReadText(Join(RoomLines(), end));
    ASSERT_TRUE(other.ok) << int(end[0]);
    EXPECT_EQ(other.g->cellCodes, crlf.g->cellCodes);
    EXPECT_EQ(other.g->wallMarks, crlf.g->wallMarks);
  }
  // Character 26 ends the file: what follows it is never read.
  std::vector<std::string> lines = RoomLines();
  std::string text = Join(std::vector<std::string>(lines.begin(), lines.begin() + 53));
  text += "\x1A # # # # # #\r\n";
  const Read cut = ReadText(text);
  EXPECT_TRUE(cut.ok);
  EXPECT_EQ(cut.g->wallMarks[WallTileIndex(0, 0, 0)], 0);
}

// Each case changes one line of the valid room (1-based line number).
struct Variant {
  const char* what;
  int line;
  std::string text;
  bool ok;
};

TEST(ReadRoomFile, RowAndGroupEdgeCases) {
  // These are 32 characters. The group of cell x stands at characters 18 + 3x and 19 + 3x, so
  // whatever is appended starts at 33, the first character of the group of x=5.
  const std::string row = "  1 . . . . .    05 05 05 05 05 ";
  const Variant variants[] = {
      {"a row line of 33 characters ending in a one-digit group", 11, row + "5", true},
      {"a row line of 32 characters", 11, row, false},
      {"group with a leading space", 11, row + " 5", true},
      {"group digit then space", 11, row + "5 ", false},
      {"group 1F", 11, row + "1F", false},
      {"group $F", 11, row + "$F", true},
      {"group of two spaces", 11, row + "  ", false},
      {"lower-case letters are empty cells", 11, "  a b c d e f    05 05 05 05 05 05", true},
      {"a marked empty cell", 11, "  .'. . . . .    05 05 05 05 05 05", true},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    std::vector<std::string> lines = RoomLines();
    lines[v.line - 1] = v.text;
    const Read r = ReadLines(lines);
    EXPECT_EQ(r.ok, v.ok);
    EXPECT_EQ(Errors(r.report).empty(), v.ok);
  }
  std::vector<std::string> lines = RoomLines();
  lines[10] = row + "$F";
  // $ marks a hexadecimal digit: $F is 15, and 15 * 8 = 120.
  EXPECT_EQ(ReadLines(lines).g->cellGroups[CellIndex(5, 0, 5)], 120);
  lines[10] = "  a b c d e f    05 05 05 05 05 05";
  EXPECT_EQ(ReadLines(lines).g->blocksLeft, 0);
  lines[10] = "  .'. . . . .    05 05 05 05 05 05";
  const Read marked = ReadLines(lines);
  // The item bit stays without a block: 32 alone, which blocksLeft does not count.
  EXPECT_EQ(marked.g->cellCodes[CellIndex(0, 0, 5)], 32);
  EXPECT_EQ(marked.g->blocksLeft, 0);
  lines[10] = "  1 . . . . .    05 05 05 05 05 5 ";
  const Read bad = ReadLines(lines);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.g->cellCodes[CellIndex(0, 0, 5)], 193) << "fields are written all the same";
  ASSERT_EQ(Errors(bad.report).size(), 1u);
  EXPECT_EQ(Errors(bad.report)[0].line, 11);
  EXPECT_EQ(Errors(bad.report)[0].column, 34) << "the space after the 5";
}

TEST(ReadRoomFile, HeaderEdgeCases) {
  std::vector<std::string> lines = RoomLines();
  lines[0] = std::string(50, 'n');
  EXPECT_EQ(ReadLines(lines).g->roomName.View(), std::string(40, 'n'));
  lines[0] = "";
  EXPECT_TRUE(ReadLines(lines).ok) << "an empty name";

  lines = RoomLines();
  lines[3] = "2";  // y and z come from the next lines, which then shift
  lines.insert(lines.begin() + 4, {"", "  0", "5 rest of the line"});
  lines.erase(lines.end() - 3, lines.end());
  const Read spread = ReadLines(lines);
  EXPECT_TRUE(spread.ok);
  EXPECT_EQ(spread.g->ballCell, (CellCoord{2, 0, 5}));
  EXPECT_EQ(spread.g->ballRadius, 12);

  lines = RoomLines();
  lines[4] = "";  // the radius comes from line 6, everything below shifts up
  EXPECT_FALSE(ReadLines(lines).ok);

  // The header lines that hold numbers. A word in place of a number must give one error on its own
  // line and not disturb the reading of the lines after it.
  for (int line : {2, 4, 5, 6, 8}) {
    lines = RoomLines();
    lines[line - 1] = "x1";
    const Read r = ReadLines(lines);
    EXPECT_FALSE(r.ok) << line;
    ASSERT_EQ(Errors(r.report).size(), 1u) << line;
    EXPECT_EQ(Errors(r.report)[0].line, line);
    EXPECT_EQ(Errors(r.report)[0].column, 1);
  }
  lines = RoomLines();
  lines[3] = "2 -1 700";  // a start outside the room reads as it stands
  lines[4] = "300";       // low 8 bits
  const Read outside = ReadLines(lines);
  EXPECT_TRUE(outside.ok);
  EXPECT_EQ(outside.g->ballCell, (CellCoord{2, -1, 700}));
  EXPECT_EQ(outside.g->ballRadius, 300 - 256);
}

TEST(ReadRoomFile, ShortFiles) {
  const std::vector<std::string> all = RoomLines();
  // Ending after line 53: no walls, still valid; a long wall line is cut.
  EXPECT_TRUE(ReadLines(std::vector<std::string>(all.begin(), all.begin() + 53)).ok);
  std::vector<std::string> lines = all;
  // Column c of wall w stands at index 1 + 13w + 2c, so the last tile is at index 76 and the
  // characters after it must have no effect.
  lines[53] = std::string(300, '#');
  const Read marked = ReadLines(lines);
  EXPECT_TRUE(marked.ok);
  for (int w = 0; w < 6; ++w) {
    for (int c = 0; c < 6; ++c) EXPECT_EQ(marked.g->wallMarks[WallTileIndex(w, 0, c)], 1);
  }
  // A missing row line: invalid, explained once at the end of the file.
  const Read missing = ReadLines(std::vector<std::string>(all.begin(), all.begin() + 30));
  EXPECT_FALSE(missing.ok);
  ASSERT_EQ(Errors(missing.report).size(), 1u);
  EXPECT_EQ(Errors(missing.report)[0].line, 32);
  // An empty file reads zeros, and fails on its row lines.
  EXPECT_FALSE(ReadText("").ok);
}

// What the report says of a file: (line, column, severity, text) in order.
struct Said {
  int line;
  int column;
  Severity severity;
  std::string text;
  bool operator==(const Said&) const = default;
};
constexpr Severity kE = Severity::kError;
constexpr Severity kW = Severity::kWarning;

// Copies the texts into strings, so the result may outlive a temporary Read.
std::vector<Said> SaidOf(const Read& r) {
  std::vector<Said> said;
  for (const RoomDiagnostic& d : r.report.diagnostics) {
    said.push_back({d.line, d.column, d.severity, d.text});
  }
  return said;
}

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of Said.
void PrintTo(const Said& s, std::ostream* os) {
  *os << s.line << ":" << s.column << (s.severity == kE ? " error " : " warning ") << s.text;
}

// Reading goes on after an error, so the broken lines are all reported in one pass. The column is
// where the number breaks off: the point in "10.5" is character 3, the comma in "0,8" character 2.
// A number out of range is reported at its first character.
TEST(RoomDiagnostics, EveryErrorAtOnceAtTheCharacterAtFault) {
  std::vector<std::string> lines = RoomLines();
  lines[1] = "x3";
  lines[3] = "2 0 9999999999";
  lines[4] = "10.5";
  lines[5] = "0,8";
  lines[7] = "+";
  lines[11] = "  . . . . . .    00 5  00 00 00 1F";
  // Only 22 characters, hence column 23, one past the end. The need is 33 and not 34 because the
  // last group may be a single digit.
  lines[12] = "  . . . . . .    00 00";
  const Read r = ReadLines(lines);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(SaidOf(r),
            (std::vector<Said>{
                {2, 1, kE, "name colour \"x3\" is not a number"},
                {4, 5, kE, "start z \"9999999999\" is out of range"},
                {5, 3, kE, "ball radius \"10.5\" is not a whole number"},
                {6, 2, kE, "bounce factor \"0,8\" is not a number"},
                {8, 1, kE, "push strength \"+\" is not a number"},
                {12, 22, kE, "group \"5 \" of cell x=1, y=0, z=4 is not a number"},
                {12, 34, kE, "group \"1F\" of cell x=5, y=0, z=4 is not a number"},
                {13, 23, kE,
                 "the row line of y=0, z=3 ends after 22 characters; its group numbers need 33"},
            }));
}

// A header line without its number: the reader takes the number from a
// later line, and the report names the line that lacks it, not what the
// slide did to the lines after it.
TEST(RoomDiagnostics, AHeaderLineWithoutItsNumber) {
  struct Case {
    const char* what;
    int line;  // made blank, or given the text
    const char* text;
    std::vector<Said> said;
  };
  // An empty line is reported at column 1, a line that stops too early one past its end: 3 after
  // two spaces, 2 after "2".
  const Case cases[] = {
      {"radius", 5, "", {{5, 1, kE, "line 5 holds no number (the ball radius)"}}},
      {"colour, then a note", 2, "  ", {{2, 3, kE, "line 2 holds no number (the name colour)"}}},
      {"start cell", 4, "", {{4, 1, kE, "line 4 holds no number (the start x)"}}},
      {"start y and z", 4, "2", {{4, 2, kE, "line 4 ends before the start y"}}},
      {"push strength, then a heading",
       8,
       "",
       {{8, 1, kE, "line 8 holds no number (the push strength)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = RoomLines();
    lines[c.line - 1] = c.text;
    const Read r = ReadLines(lines);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(SaidOf(r), c.said);
  }
  // When the slide happens to read, the file is valid and the slide a warning.
  std::vector<std::string> lines = RoomLines();
  lines[7] = "";
  lines.insert(lines.begin() + 8, "0.05");
  const Read slid = ReadLines(lines);
  EXPECT_TRUE(slid.ok);
  EXPECT_EQ(slid.g->blocksLeft, 4);
  EXPECT_EQ(SaidOf(slid), (std::vector<Said>{{8, 1, kW,
                                              "line 8 holds no number: the push strength is taken "
                                              "from line 9, and every later line is read 1 line "
                                              "further down"}}));
}

TEST(RoomDiagnostics, WarningsLeaveTheFileValid) {
  std::vector<std::string> lines = RoomLines();
  lines[0] = "Caf\xC3\xA9 au lait, in a room with a long name";
  lines[1] = "256";
  lines[3] = "1 0 5";
  lines[4] = "32";
  lines[5] = "-0.5";
  lines[11] = "  X . b . 0 .\t   00 00 00 00 00 00";
  lines[55] = " . .\t# .";
  const Read r = ReadLines(lines);
  EXPECT_TRUE(r.ok);
  const std::string tab =
      "a tab where a space is expected: it counts as one character, so the positions after it "
      "are not where an editor shows them";
  // The name as the game shows it: each byte a PC character.
  const std::string shown = "Caf\u251C\u2310 au lait, in a room with a long nam";
  EXPECT_EQ(
      SaidOf(r),
      (std::vector<Said>{
          {1, 4, kW,
           "the name is written in UTF-8, but the game shows each byte as a PC character: "
           "\"" +
               shown + "\""},
          {1, 41, kW, "the name is longer than 40 characters; the game keeps \"" + shown + "\""},
          {2, 1, kW, "the name colour is 0, black: the name cannot be seen"},
          {5, 1, kW,
           "the ball radius 32 is a cell or more: the ball reaches past the cells next to its "
           "own, which the game never tests"},
          {6, 1, kW,
           "the bounce factor -0.5 is below 0: every bounce sends the ball back into what it hit, "
           "and it clings there"},
          {11, 5, kW, "the start cell (1, 0, 5) holds a block"},
          {12, 3, kW,
           "cell x=0, y=0, z=4 is empty: \"X\" is not a block (blocks are 1 to 9 and A to F)"},
          {12, 7, kW,
           "cell x=2, y=0, z=4 is empty: \"b\" is not a block (blocks are 1 to 9 and A to F)"},
          {12, 11, kW,
           "cell x=4, y=0, z=4 is empty: \"0\" is not a block (blocks are 1 to 9 and A to F)"},
          {12, 14, kW, tab},
          {56, 5, kW, tab},
      }));

  lines = RoomLines();
  lines[3] = "2 -1 5";
  lines[4] = "0";
  lines[10] = "  . . . . . .    00 00 00 00 00 00";
  EXPECT_EQ(SaidOf(ReadLines(lines)),
            (std::vector<Said>{
                {4, 3, kW, "the start cell (2, -1, 5) lies outside the room (0 to 5)"},
                {5, 1, kW,
                 "the ball radius is 0: nothing bounces the ball, and it leaves the room at the "
                 "first wall it reaches"},
                {11, 0, kW, "the room has no blocks: it is cleared at once"},
            }));
  // A name in the PC's own characters (0x82 is the PC's e acute) is no UTF-8.
  lines = RoomLines();
  lines[0] = "Caf\x82";
  EXPECT_TRUE(ReadLines(lines).report.diagnostics.empty());
}

// Values that read but ruin the play, each at the value: the rules of the
// ball's motion say where a value stops playing as a designer expects.
TEST(RoomDiagnostics, ValuesThatCannotPlayWell) {
  struct Case {
    int line;  // given the text
    const char* text;
    std::vector<Said> said;  // nothing: the value plays
  };
  const std::string fills =
      " fills a cell: the ball hits the blocks on both sides of a gap unless it runs exactly "
      "down its middle";
  const std::string wide =
      " is more than half a cell: the ball cannot pass between two blocks without hitting one";
  const Case cases[] = {
      {8, "0", {{8, 1, kW, "the push strength is 0: no push can move the ball"}}},
      {8, "-0", {{8, 1, kW, "the push strength is 0: no push can move the ball"}}},
      {8,
       "  -16",
       {{8, 3, kW, "the push strength -16 is below 0: every push moves the ball the other way"}}},
      {8, "2000", {}},
      {6,
       "1.5",
       {{6, 1, kW,
         "the bounce factor 1.5 is above 1: the ball gains speed at every bounce until it flies "
         "out through a wall"}}},
      {6, "1", {}},        // elastic, as the game's own item makes it
      {6, "0.00001", {}},  // sticky, the same
      {6, "0.0", {{6, 1, kW, "the bounce factor is 0: every bounce stops the ball dead"}}},
      {5, "1", {}},
      {5, "15", {}},
      {5, "16", {{5, 1, kW, "the ball radius 16" + fills}}},
      {5, "31", {{5, 1, kW, "the ball radius 31" + wide}}},
      {5, "272", {{5, 1, kW, "the ball radius 16" + fills}}},  // its low 8 bits
      {2,
       "64",
       {{2, 1, kW,
         "the name colour 64 is black, as 0 is (the game counts colours modulo 32): the name "
         "cannot be seen"}}},
      {2, "31", {}},
      // The groups of blocks; an empty cell's group plays no part, and 00
      // is how a room file says group 16.
      {11,
       "  1 2'. . 3 F    45 05 -3 31 31 00",
       {{11, 18, kW,
         "group \"45\" of cell x=0, y=0, z=5 is not 4 to 31: the block takes group 16"}}},
      {11,
       "  1 2'. . 3 F    04 05 06 31 31  1",
       {{11, 34, kW,
         "group \" 1\" of cell x=5, y=0, z=5 is not 4 to 31: the block takes group 16"}}},
      {11,
       "  1 2'.'. 3 F    04 05 06 31 31 10",
       {{11, 8, kW,
         "the item marker of cell x=2, y=0, z=5 marks an empty cell: only a block carries an "
         "item"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    std::vector<std::string> lines = RoomLines();
    lines[c.line - 1] = c.text;
    const Read r = ReadLines(lines);
    EXPECT_TRUE(r.ok) << "a warning leaves the file valid";
    EXPECT_EQ(SaidOf(r), c.said);
  }
}

// A line taken out of a shipped room: the lines after it slide up, and the
// errors they give stand far below. The place is named first; where several
// places would put the file right, the report names them all.
TEST(RoomDiagnostics, AMissingLineIsNamedWhereItIsMissing) {
  const std::vector<std::string> lines = test::ShippedRoomLines("05-hard-knocks.txt");
  ASSERT_EQ(lines.size(), 59u);
  const std::string slid = ": the lines after it read as they would one line further down";
  const std::string shortRow = " ends after 3 characters; its group numbers need 33";
  const std::vector<Said> later = {
      {37, 4, kE, "the row line of y=3, z=0" + shortRow},
      {44, 4, kE, "the row line of y=4, z=0" + shortRow},
      {51, 1, kE, "the row line of y=5, z=0 ends after 0 characters; its group numbers need 33"},
  };
  auto without = [&](int line) {
    std::vector<std::string> less = lines;
    less.erase(less.begin() + (line - 1));
    return less;
  };

  // The heading of block y=3, with every kind of line end.
  std::vector<Said> said = {{31, 0, kE, "a line seems to be missing before line 31" + slid}};
  said.insert(said.end(), later.begin(), later.end());
  for (const char* end : {"\r\n", "\r", "\n"}) {
    EXPECT_EQ(SaidOf(ReadText(Join(without(31), end))), said);
  }

  struct Case {
    const char* what;
    int removed;
    Said first;
  };
  const Case cases[] = {
      {"a row line: any of its block's rows",
       35,
       {32, 0, kE, "a line seems to be missing between lines 31 and 37" + slid}},
      {"the ball radius: it could be the start cell's too",
       5,
       {4, 0, kE, "a line seems to be missing between lines 3 and 5" + slid}},
      {"the name", 1, {1, 0, kE, "a line seems to be missing before line 1" + slid}},
      {"the last heading", 45, {45, 0, kE, "a line seems to be missing before line 45" + slid}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read r = ReadLines(without(c.removed));
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.report.diagnostics.empty());
    EXPECT_EQ(SaidOf(r)[0], c.first);
  }

  // An error before the place stays where it is, and the place is found.
  std::vector<std::string> bad = without(31);
  bad[19].replace(17, 2, "x4");
  said.insert(said.begin(), {20, 18, kE, "group \"x4\" of cell x=0, y=1, z=3 is not a number"});
  EXPECT_EQ(SaidOf(ReadLines(bad)), said);

  // A row missing from the last block gives one short row line, as a row
  // line cut short does: nothing says which it is, so nothing is guessed.
  const Read lastBlock = ReadLines(without(50));
  EXPECT_EQ(SaidOf(lastBlock), (std::vector<Said>{later.back()}));
}

TEST(ReadRoomFile, FromAFile) {
  test::TempDir dir;
  // A first line that puts its CR last in the reader's first chunk and its
  // LF first in the next.
  std::vector<std::string> lines = RoomLines();
  // 4095 letters and the CR make 4096 bytes, and the LF is the next one. If the split pair counted
  // as two line ends, the later lines would be read one place off and the wall mark checked below
  // would be missed.
  lines[0] = std::string(4095, 'n');
  dir.Write("room.txt", Join(lines));
  auto g = std::make_unique<GameState>();
  EXPECT_TRUE(ReadRoomFile(*g, (dir / "room.txt").string()));
  EXPECT_EQ(g->roomName.View(), std::string(40, 'n'));
  EXPECT_EQ(g->wallMarks[WallTileIndex(1, 0, 4)], 1);
  RoomFileReport report;
  EXPECT_FALSE(ReadRoomFile(*g, (dir / "missing.txt").string(), &report));
  EXPECT_TRUE(report.unreadable);
  EXPECT_EQ(report.diagnostics.size(), 1u);
  EXPECT_FALSE(report.notRegularFile);
  // A directory is unreadable as well; notRegularFile tells it from the missing file above.
  RoomFileReport directory;
  EXPECT_FALSE(ReadRoomFile(*g, dir.path().string(), &directory));
  EXPECT_TRUE(directory.unreadable);
  EXPECT_TRUE(directory.notRegularFile);
}

}  // namespace
}  // namespace qrk
