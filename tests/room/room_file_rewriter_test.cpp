/*
 * Checks that saving a changed room over its old text touches only the values that changed and
 * keeps notes, spacing and line ends. Rewrite reads a base text, applies a change to the state,
 * calls RewriteRoomText and reads the result back, so a test that uses it covers both the exact
 * bytes and their meaning. HandWritten supplies a base with the irregularities a person would
 * leave. The last tests cover rooms that must be refused and a text made without a base.
 */
#include "room/room_file_rewriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tests/room/room_fixture.h"

namespace qrk {
namespace {

using test::Join;
using test::RoomLines;

// The expectation is not fatal: after a failed read the state is still returned, and the failure
// message shows the text.
std::unique_ptr<GameState> Read(const std::string& text) {
  auto g = std::make_unique<GameState>();
  EXPECT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}))
      << text;
  return g;
}

// Compares what a room file states. ballPos and blocksLeft are left out: the changes set cells and
// the start directly without updating them, so a reread room could differ there and still be
// right.
void ExpectSameRoom(const GameState& a, const GameState& b) {
  EXPECT_EQ(a.roomName.View(), b.roomName.View());
  EXPECT_EQ(a.nameColour, b.nameColour);
  EXPECT_EQ(a.ballCell, b.ballCell);
  EXPECT_EQ(a.ballRadius, b.ballRadius);
  EXPECT_EQ(a.bounceFactor, b.bounceFactor);
  EXPECT_EQ(a.pushStrength, b.pushStrength);
  EXPECT_EQ(a.cellCodes, b.cellCodes);
  EXPECT_EQ(a.cellGroups, b.cellGroups);
  EXPECT_EQ(a.wallMarks, b.wallMarks);
}

// The base rewritten after change; the result must read to the changed room.
std::string Rewrite(const std::string& base, const std::function<void(GameState&)>& change) {
  auto room = Read(base);
  change(*room);
  std::string text, problem;
  EXPECT_TRUE(RewriteRoomText(base, *room, text, problem)) << problem;
  ExpectSameRoom(*Read(text), *room);
  return text;
}

// A room file as a designer writes one by hand: notes after the numbers,
// a hexadecimal colour, odd spacing, a row line of 33 characters, closed
// tiles as "x", LF line ends, an end-of-file character with bytes after it.
std::vector<std::string> HandWritten() {
  std::vector<std::string> lines = RoomLines();
  lines[1] = "$03   the colour, in hex";
  lines[3] = "  2  0   5   start (x y z)";
  lines[5] = "0.80 bounce";
  // The first two characters, here z4, are free for notes. The last group is the single digit 5,
  // so the line ends at character 33.
  lines[11] = "z4. . . . . .    00 00 00 00 00 5";
  lines[53] = " # x x x x x  x x x x # x";
  return lines;
}

std::string HandWrittenText() { return Join(HandWritten(), "\n") + "\x1A trailing bytes\r\n"; }

TEST(RewriteRoomText, NothingChangedIsTheSameFile) {
  // The hand-written text holds spellings such as $03 and 0.80, which must survive: a value that
  // still reads the same is not written anew.
  for (const std::string& base : {Join(RoomLines()), Join(RoomLines(), "\r"), HandWrittenText()}) {
    EXPECT_EQ(Rewrite(base, [](GameState&) {}), base);
  }
}

// Each change rewrites only its value: the file after it is the file
// before with the lines given replaced (1-based line numbers).
struct OneChange {
  const char* what;
  std::function<void(GameState&)> change;
  std::vector<std::pair<int, std::string>> lines;
};

// The case gives a state change and the lines expected to differ; the other lines and the bytes
// after character 26 must come out as they were. A replaced value may change its length, as when
// $03 becomes 21, while the gaps and notes around it stay.
TEST(RewriteRoomText, EachValueInItsPlace) {
  const OneChange cases[] = {
      {"name", [](GameState& g) { g.roomName.Assign("Another room"); }, {{1, "Another room"}}},
      {"colour", [](GameState& g) { g.nameColour = 21; }, {{2, "21   the colour, in hex"}}},
      {"start y only", [](GameState& g) { g.ballCell.y = 4; }, {{4, "  2  4   5   start (x y z)"}}},
      {"start, longer numbers",
       [](GameState& g) {
         // Only x and z differ from the base, so the 0 between them and the gaps remain as typed.
         g.ballCell = {-3, 0, 12};
       },
       {{4, "  -3  0   12   start (x y z)"}}},
      {"radius", [](GameState& g) { g.ballRadius = 9; }, {{5, "9"}}},
      {"bounce", [](GameState& g) { g.bounceFactor = 0.5f; }, {{6, "0.5 bounce"}}},
      {"push", [](GameState& g) { g.pushStrength = 16; }, {{8, "16"}}},
      {"a block's kind, keeping its item",
       [](GameState& g) { g.cellCodes[CellIndex(1, 0, 5)] = 224 + 9; },
       {{11, "  1 9'. . 3 F    04 05 06 31 31 10"}}},
      {"an item added, the kind kept",
       [](GameState& g) { g.cellCodes[CellIndex(0, 0, 5)] = 225; },
       {{11, "  1'2'. . 3 F    04 05 06 31 31 10"}}},
      {"a block cleared",
       [](GameState& g) { g.cellCodes[CellIndex(1, 0, 5)] = 0; },
       {{11, "  1 . . . 3 F    04 05 06 31 31 10"}}},
      {"a block placed, with its group",
       [](GameState& g) {
         g.cellCodes[CellIndex(2, 3, 1)] = 207;
         g.cellGroups[CellIndex(2, 3, 1)] = 25 * 8;
       },
       {{36, "  . . F . . .    00 00 25 00 00 00"}}},
      {"group 16 on a block, past the end of a short line",
       [](GameState& g) {
         g.cellCodes[CellIndex(5, 0, 4)] = 193;
         // 128 is what both 00 and 16 read as; on this block 16 is expected. The two digits need
         // character 34, one more than the line has.
         g.cellGroups[CellIndex(5, 0, 4)] = 128;
       },
       {{12, "z4. . . . . 1    00 00 00 00 00 16"}}},
      {"one digit group widened",
       [](GameState& g) { g.cellGroups[CellIndex(5, 0, 4)] = 9 * 8; },
       {{12, "z4. . . . . .    00 00 00 00 00 09"}}},
      {"a wall tile opened and one closed",
       [](GameState& g) {
         g.wallMarks[WallTileIndex(0, 0, 0)] = 0;
         // This tile is at index 1 + 13 * 2 + 2 * 5 = 37, beyond the 25 characters of the line.
         // The gap is filled with dots, while the x tiles already there stay x.
         g.wallMarks[WallTileIndex(2, 0, 5)] = 1;
       },
       {{54, " . x x x x x  x x x x # x  . . . . . #"}}},
      {"a tile of the last wall on a short line",
       [](GameState& g) { g.wallMarks[WallTileIndex(5, 3, 5)] = 1; },
       {{57, " . . . . . .  . . . . . .  . . . . . .  . . . . . .  . . . . . .  . . . . . #"}}},
  };
  const std::vector<std::string> before = HandWritten();
  for (const OneChange& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> after = before;
    for (const auto& [line, text] : c.lines) after[line - 1] = text;
    EXPECT_EQ(Rewrite(HandWrittenText(), c.change), Join(after, "\n") + "\x1A trailing bytes\r\n");
  }
}

TEST(RewriteRoomText, ChangedBackIsTheOriginal) {
  const std::string base = HandWrittenText();
  auto room = Read(base);
  auto changed = std::make_unique<GameState>(*room);
  changed->nameColour = 7;
  changed->cellCodes[CellIndex(3, 3, 3)] = 195;
  changed->wallMarks[WallTileIndex(4, 5, 5)] = 1;
  std::string text, problem;
  ASSERT_TRUE(RewriteRoomText(base, *changed, text, problem));
  std::string back;
  // Starts again from base and not from the text just written, so the room as first read must give
  // the original bytes.
  ASSERT_TRUE(RewriteRoomText(base, *room, back, problem));
  EXPECT_EQ(back, base);
}

TEST(RewriteRoomText, NumbersFoundWhereTheReaderFindsThem) {
  // y and z of the start stand on the lines after line 4, and every later
  // line is read further down.
  std::vector<std::string> lines = RoomLines();
  lines[3] = "2";
  lines.insert(lines.begin() + 4, {"", "  0", "5 rest of the line"});
  const std::string base = Join(lines);
  lines[6] = "3 rest of the line";
  lines[7] = "7";
  lines[13] = "  1 2'. . 3 F    04 05 06 31 31 10";
  lines[13][4] = '4';
  EXPECT_EQ(Rewrite(base,
                    [](GameState& g) {
                      g.ballCell.z = 3;
                      g.ballRadius = 7;
                      g.cellCodes[CellIndex(1, 0, 5)] = 224 + 4;
                    }),
            Join(lines));
}

TEST(RewriteRoomText, LinesPastTheEndAreAdded) {
  // Ending after line 53, without its line end: no walls at all.
  std::vector<std::string> lines = RoomLines();
  lines.resize(53);
  std::string base = Join(lines);
  base.resize(base.size() - 2);
  const std::string text =
      Rewrite(base, [](GameState& g) { g.wallMarks[WallTileIndex(1, 2, 0)] = 1; });
  EXPECT_EQ(text, base + "\r\n\r\n\r\n . . . . . .  #\r\n");
}

TEST(RewriteRoomText, A32CharacterNumberIsReplacedWhole) {
  // The reader takes 32 characters as one number and the rest of the line
  // as the next; the shorter number must not take them in.
  std::vector<std::string> lines = RoomLines();
  // 31 zeros and the 2 fill the 32 characters, so the 0 right after them is y. A plain 3 in their
  // place would run into it and read as 30, hence the added space.
  lines[3] = std::string(31, '0') + "2" + "0 5";
  const std::string base = Join(lines);
  ASSERT_EQ(Read(base)->ballCell, (CellCoord{2, 0, 5}));
  lines[3] = "3 0 5";
  EXPECT_EQ(Rewrite(base, [](GameState& g) { g.ballCell.x = 3; }), Join(lines));
}

TEST(RewriteRoomText, RefusesWhatNoFileSays) {
  const std::string base = Join(RoomLines());
  // Values that no text reads back to: a name that spans two lines or passes 40 characters, a code
  // that is neither empty nor a block, a group byte that is no multiple of 8, a mark other than 0
  // or 1, and an infinite number.
  const std::function<void(GameState&)> bad[] = {
      [](GameState& g) { g.roomName.Assign("two\r\nlines"); },
      [](GameState& g) { g.roomName.Assign(std::string(41, 'n')); },
      [](GameState& g) { g.cellCodes[0] = 150; },
      [](GameState& g) { g.cellGroups[0] = 13; },
      [](GameState& g) { g.wallMarks[0] = 2; },
      [](GameState& g) { g.pushStrength = 1.0f / 0.0f; },
  };
  for (const auto& change : bad) {
    auto room = Read(base);
    change(*room);
    std::string text = "untouched", problem;
    EXPECT_FALSE(RewriteRoomText(base, *room, text, problem));
    EXPECT_FALSE(problem.empty());
    // On a refusal the output must keep its old content, so a caller never gets half a file.
    EXPECT_EQ(text, "untouched");
  }
  std::string text, problem;
  // The base has to be a valid room itself, even when the state is good.
  EXPECT_FALSE(RewriteRoomText("not a room", *Read(base), text, problem));
}

TEST(NewRoomText, ReadsBackAsTheRoom) {
  auto room = Read(Join(RoomLines()));
  room->roomName.Assign("New Room");
  std::string text, problem;
  ASSERT_TRUE(NewRoomText(*room, text, problem)) << problem;
  EXPECT_TRUE(text.starts_with("New Room\r\n3 "));
  ExpectSameRoom(*Read(text), *room);
}

}  // namespace
}  // namespace qrk
