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

struct Read {
  std::unique_ptr<GameState> g = std::make_unique<GameState>();
  RoomFileReport report;
  bool ok = false;
};

Read ReadText(const std::string& text) {
  Read r;
  r.ok =
      ReadRoomBytes(*r.g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &r.report);
  return r;
}

Read ReadLines(const std::vector<std::string>& lines) { return ReadText(Join(lines)); }

TEST(ReadRoomFile, ReadsEveryField) {
  const Read r = ReadLines(RoomLines());
  ASSERT_TRUE(r.ok);
  const GameState& g = *r.g;
  EXPECT_EQ(g.roomName.View(), "Test room");
  EXPECT_EQ(g.nameColour, 3);
  EXPECT_EQ(g.ballCell, (CellCoord{2, 0, 5}));
  EXPECT_EQ(g.ballPos, (Vec3{-16, -80, 80}));
  EXPECT_EQ(g.ballRadius, 12);
  EXPECT_EQ(g.bounceFactor, 0.8f);
  EXPECT_EQ(g.pushStrength, 0.05f);
  const uint8_t codes[6] = {193, 194 + 32, 0, 0, 195, 207};
  const uint8_t groups[6] = {32, 40, 48, 248, 248, 80};
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(g.cellCodes[CellIndex(x, 0, 5)], codes[x]) << x;
    EXPECT_EQ(g.cellGroups[CellIndex(x, 0, 5)], groups[x]) << x;
  }
  EXPECT_EQ(g.cellGroups[CellIndex(0, 0, 4)], 128) << "group 0 gives 128";
  EXPECT_EQ(g.blocksLeft, 4);
  int marks = 0;
  for (uint8_t m : g.wallMarks) marks += m;
  EXPECT_EQ(marks, 2);
  EXPECT_EQ(g.wallMarks[WallTileIndex(0, 0, 0)], 1);
  EXPECT_EQ(g.wallMarks[WallTileIndex(1, 0, 4)], 1);
  EXPECT_EQ(r.report.rowLines[0 * 6 + 5], 11);
  EXPECT_EQ(r.report.rowLines[5 * 6 + 0], 51);
}

TEST(ReadRoomFile, EveryLineEndReadsTheSame) {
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
    EXPECT_EQ(r.report.problems.empty(), v.ok);
  }
  std::vector<std::string> lines = RoomLines();
  lines[10] = row + "$F";
  EXPECT_EQ(ReadLines(lines).g->cellGroups[CellIndex(5, 0, 5)], 120);
  lines[10] = "  a b c d e f    05 05 05 05 05 05";
  EXPECT_EQ(ReadLines(lines).g->blocksLeft, 0);
  lines[10] = "  .'. . . . .    05 05 05 05 05 05";
  const Read marked = ReadLines(lines);
  EXPECT_EQ(marked.g->cellCodes[CellIndex(0, 0, 5)], 32);
  EXPECT_EQ(marked.g->blocksLeft, 0);
  lines[10] = "  1 . . . . .    05 05 05 05 05 5 ";
  const Read bad = ReadLines(lines);
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.g->cellCodes[CellIndex(0, 0, 5)], 193) << "fields are written all the same";
  ASSERT_EQ(bad.report.problems.size(), 1u);
  EXPECT_EQ(bad.report.problems[0].line, 11);
  EXPECT_EQ(bad.report.problems[0].column, 33);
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

  for (int line : {2, 4, 5, 6, 8}) {
    lines = RoomLines();
    lines[line - 1] = "x1";
    const Read r = ReadLines(lines);
    EXPECT_FALSE(r.ok) << line;
    ASSERT_EQ(r.report.problems.size(), 1u) << "nothing more is read";
    EXPECT_EQ(r.report.problems[0].line, line);
    EXPECT_EQ(r.report.problems[0].column, 1);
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
  lines[53] = std::string(300, '#');
  const Read marked = ReadLines(lines);
  EXPECT_TRUE(marked.ok);
  for (int w = 0; w < 6; ++w) {
    for (int c = 0; c < 6; ++c) EXPECT_EQ(marked.g->wallMarks[WallTileIndex(w, 0, c)], 1);
  }
  // A missing row line: invalid, explained once at the end of the file.
  const Read missing = ReadLines(std::vector<std::string>(all.begin(), all.begin() + 30));
  EXPECT_FALSE(missing.ok);
  ASSERT_EQ(missing.report.problems.size(), 1u);
  EXPECT_EQ(missing.report.problems[0].line, 32);
  // An empty file reads zeros, and fails on its row lines.
  EXPECT_FALSE(ReadText("").ok);
}

TEST(ReadRoomFile, FromAFile) {
  test::TempDir dir;
  // A first line that puts its CR last in the reader's first chunk and its
  // LF first in the next.
  std::vector<std::string> lines = RoomLines();
  lines[0] = std::string(4095, 'n');
  dir.Write("room.txt", Join(lines));
  auto g = std::make_unique<GameState>();
  EXPECT_TRUE(ReadRoomFile(*g, (dir / "room.txt").string()));
  EXPECT_EQ(g->roomName.View(), std::string(40, 'n'));
  EXPECT_EQ(g->wallMarks[WallTileIndex(1, 0, 4)], 1);
  RoomFileReport report;
  EXPECT_FALSE(ReadRoomFile(*g, (dir / "missing.txt").string(), &report));
  EXPECT_EQ(report.problems.size(), 1u);
  EXPECT_FALSE(report.notRegularFile);
  RoomFileReport directory;
  EXPECT_FALSE(ReadRoomFile(*g, dir.path().string(), &directory));
  EXPECT_TRUE(directory.notRegularFile);
}

}  // namespace
}  // namespace qrk
