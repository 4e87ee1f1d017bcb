#include "editor/room_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/room_document.h"
#include "platform/headless/play_script.h"
#include "render/cells.h"
#include "render/room_view.h"
#include "render/walls.h"
#include "tests/editor/editor_fixture.h"

namespace qrk {
namespace {

using test::EditorFixture;
using test::NewRoomText;

// Prompts open with the present value in them, so tests rub it out first. More backspaces than
// characters do no harm.
std::string Backspaces(int n) { return std::string(n, static_cast<char>(kBackspaceChar)); }

TEST(RoomEditor, BuildsARoomFromNothing) {
  EditorFixture f(NewRoomText(), "");
  EXPECT_EQ(f.editor->Cursor(), (CellCoord{2, 2, 2})) << "the cursor starts at the start cell";
  // The floor's front row: kinds 1 to 6 from left to right; the next row
  // back: 7 to C from right to left; the row behind it: D, E, F.
  f.Type("KKKJJ1L2L3L4L5L6U7J8J9JAJBJCUDLELF");
  // From (2, 2, 2), KKK leads to y = 5 and JJ to x = 0. The first row ends at x = 5, U steps to z
  // = 3, five J's lead back to x = 0, the second U gives z = 4 and two L's end at x = 2.
  EXPECT_EQ(f.editor->Cursor(), (CellCoord{2, 5, 4}));
  // D carries an item of group 25; F is group 9.
  f.Type("G" + Backspaces(2) + "9\r");
  // JJ goes back from F to D at (0, 5, 4), and the quote key gives the block its item.
  f.Type("JJ'G" + Backspaces(2) + "25\r");
  // The left wall's and the floor's tiles in front of D open.
  f.Type("\t ");
  f.Type("\t ");
  // D touches two walls only, x = 0 and y = 5, so the third Tab has no further tile to go to.
  f.Type("\t");
  EXPECT_FALSE(f.editor->Tile()) << "Tab comes back to the cell";
  // The start cell: top layer, near row, x = 3.
  f.Type("IIIIILLLNNNNS");
  // Five I's, three L's and four N's have led from (0, 5, 4) to (3, 0, 0), where S put the start
  // cell.
  f.Special(ScanCode::kF2);
  f.Type(Backspaces(8) + "Built Here\r");
  f.Special(ScanCode::kF3);
  f.Type(Backspaces(2) + "28\r");
  f.Special(ScanCode::kF4);
  f.Type(Backspaces(2) + "9\r");
  f.Special(ScanCode::kF5);
  f.Type(Backspaces(3) + "0.5\r");
  f.Special(ScanCode::kF6);
  f.Type(Backspaces(2) + "12.5\r");

  const auto room = test::ReadRoom(f.editor->Text());
  EXPECT_EQ(room->roomName.View(), "Built Here");
  EXPECT_EQ(room->nameColour, 28);
  EXPECT_EQ(room->ballCell, (CellCoord{3, 0, 0}));
  EXPECT_EQ(room->ballRadius, 9);
  EXPECT_EQ(room->bounceFactor, 0.5f);
  EXPECT_EQ(room->pushStrength, 12.5f);
  EXPECT_EQ(room->blocksLeft, 15);
  for (int kind = 1; kind <= 15; ++kind) {
    // The cell each kind was typed into. The second row was laid backwards: kind 8 has i = 7 and
    // so x = 11 - 7 = 4, z = 3.
    const int i = kind - 1;
    const CellCoord c = i < 6    ? CellCoord{static_cast<int16_t>(i), 5, 2}
                        : i < 12 ? CellCoord{static_cast<int16_t>(11 - i), 5, 3}
                                 : CellCoord{static_cast<int16_t>(i - 12), 5, 4};
    const int at = CellIndex(c.x, c.y, c.z);
    SCOPED_TRACE(kind);
    // An item adds 32 to the code, so kind 13 is 192 + 13 + 32 = 237. Groups are stored times 8:
    // 25 as 200, 9 as 72 and the untouched 12 as 96.
    EXPECT_EQ(room->cellCodes[at], 192 + kind + (kind == 13 ? 32 : 0));
    EXPECT_EQ(room->cellGroups[at], kind == 13 ? 25 * 8 : kind == 15 ? 9 * 8 : 12 * 8);
  }
  int marks = 0;
  for (uint8_t m : room->wallMarks) marks += m;
  // The sum shows that no other tile was opened besides the two checked next.
  EXPECT_EQ(marks, 2);
  // D has z = 4 but its tile on this wall is in column 1, as the columns here run against z: 5 - 4
  // = 1. The floor tile below has row z = 4 and column x = 0.
  EXPECT_EQ(room->wallMarks[WallTileIndex(kMinusX, 5, 1)], 1);
  EXPECT_EQ(room->wallMarks[WallTileIndex(kPlusY, 4, 0)], 1);
  // What the editor's own state holds is what the text reads as.
  EXPECT_EQ(room->cellCodes, f.g->cellCodes);
  EXPECT_EQ(room->wallMarks, f.g->wallMarks);
  EXPECT_TRUE(f.editor->Unsaved());
}

TEST(RoomEditor, UndoBackToTheStartGivesTheFileBackByteForByte) {
  const std::string original = test::ReadText(test::ShippedRoom("33-grand-finale.txt"));
  EditorFixture f(original);
  f.Type("LL5KKDelta");  // a block, tough; and whatever the letters do
  f.Special(ScanCode::kDel);
  f.Type("U'+++G" + Backspaces(2) + "7\r\t \tS");
  f.Special(ScanCode::kF2);
  f.Type(Backspaces(3) + "ale?\r");
  f.Special(ScanCode::kF6);
  f.Type("0\r");
  const std::string edited = f.editor->Text();
  // Without a real change the rest of the test would prove nothing.
  ASSERT_NE(edited, original);

  int undone = 0;
  while (f.editor->StatusLines()[2] != "nothing to undo") {
    f.Key(CtrlKey('Z'));
    // The limit ends the loop if undo never runs out. The last Ctrl-Z, which finds nothing to
    // undo, is counted too.
    ASSERT_LT(++undone, 100);
  }
  EXPECT_EQ(f.editor->Text(), original);
  EXPECT_FALSE(f.editor->Unsaved());
  // Starting at 1 leaves out that last idle Ctrl-Z: with 10 edits undone is 11, and 10 redos
  // follow.
  for (int i = 1; i < undone; ++i) f.Key(CtrlKey('Y'));
  EXPECT_EQ(f.editor->Text(), edited) << "redo brings every edit back";
  f.Key(CtrlKey('Y'));
  EXPECT_EQ(f.editor->StatusLines()[2], "nothing to redo");
}

// The screen position of a cell's centre, and its depth in the view.
struct Seen {
  float x, y, depth;
};

// The centre is halfway between two opposite corners of the cell. Dividing by z gives the
// perspective; the results are not pixels but can be compared with each other.
Seen SeenAt(const GameState& g, CellCoord c) {
  const uint16_t lo = LatticeIndex(c.x, c.y, c.z), hi = lo + kCellDiagonal;
  const Vec3 a = g.lattice[lo], b = g.lattice[hi];
  const float z = (a.z + b.z) / 2;
  return {(a.x + b.x) / 2 / z, (a.y + b.y) / 2 / z, z};
}

TEST(RoomEditor, CursorKeysFollowTheViewAsItTurns) {
  struct Turn {
    const char* what;
    ScanCode key;
    int times;
  };
  const Turn turns[] = {{"the start view", ScanCode::kNone, 0},
                        {"half a turn about y", ScanCode::kIns, 1},
                        {"a quarter turn about y", ScanCode::kRight, 16},
                        {"a quarter turn about x", ScanCode::kUp, 16},
                        {"a quarter turn about z", ScanCode::kHome, 16}};
  // Key, the view direction it moves along (0 x, 1 y, 2 depth) and sign.
  const struct {
    char key;
    int axis, sign;
  } keys[] = {{'L', 0, 1}, {'J', 0, -1}, {'K', 1, 1}, {'I', 1, -1}, {'U', 2, 1}, {'N', 2, -1}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.what);
    // A fresh editor for each view, so that turns do not add up.
    EditorFixture f(NewRoomText());
    for (int i = 0; i < t.times; ++i) f.Special(t.key);
    for (const auto& k : keys) {
      SCOPED_TRACE(std::string(1, k.key));
      const CellCoord before = f.editor->Cursor();
      f.Type(std::string(1, k.key));
      const CellCoord after = f.editor->Cursor();
      // Exactly one step along one axis. The start cell (2, 2, 2) has neighbours on all six sides,
      // so no wall stops a move.
      EXPECT_EQ(std::abs(after.x - before.x) + std::abs(after.y - before.y) +
                    std::abs(after.z - before.z),
                1);
      // Of the six neighbours, the one most that way on the screen.
      auto along = [&](CellCoord c) {
        const Seen s = SeenAt(*f.g, c), o = SeenAt(*f.g, before);
        // Only one of the three is used for a given key, so the scale of the depth does not affect
        // which neighbour comes out ahead.
        const float d[3] = {s.x - o.x, s.y - o.y, (s.depth - o.depth) / 32};
        return d[k.axis] * static_cast<float>(k.sign);
      };
      for (Face n : kFaces) {
        const CellCoord c = CellAcross(before, FaceBit(n));
        // Not a strict comparison, since the neighbour the cursor moved to is among the six.
        EXPECT_GE(along(after), along(c)) << "neighbour across face " << int(n);
      }
      f.Type(std::string(1, "JLIKNU"[&k - keys]));  // and back
      EXPECT_EQ(f.editor->Cursor(), before);
    }
  }
}

// A screen point inside a lattice quadrilateral: its corners' average.
std::pair<int, int> Inside(const GameState& g, const std::array<uint16_t, 4>& corners) {
  int x = 0, y = 0;
  for (uint16_t c : corners) {
    x += g.latticeScreen[c].x;
    y += g.latticeScreen[c].y;
  }
  return {x / 4, y / 4};
}

TEST(RoomEditor, ClicksSelectTheFaceAndTheTileUnderThePointer) {
  EditorFixture f(NewRoomText());
  // Two blocks one behind the other in the middle of the room.
  f.Type("N1UU2");  // (2, 2, 1) and (2, 2, 3)
  const GameState& g = *f.g;
  // The face turned to the viewer in the start view. The farther block lies behind it, so the
  // click must settle on the nearer one.
  auto [fx, fy] = Inside(g, FaceLatticeCorners({2, 2, 1}, kMinusZ));
  f.editor->Click(fx, fy, false);
  EXPECT_EQ(f.editor->Cursor(), (CellCoord{2, 2, 1})) << "the nearer block";
  EXPECT_FALSE(f.editor->Tile());
  // The last argument stands for the right button.
  f.editor->Click(fx, fy, true);
  EXPECT_EQ(f.editor->Cursor(), (CellCoord{2, 2, 0})) << "the cell in front of its face";

  // A tile of the far wall, and the cell in front of it.
  auto [tx, ty] = Inside(g, TileLatticeCorners(kPlusZ, 1, 4));
  f.editor->Click(tx, ty, false);
  ASSERT_TRUE(f.editor->Tile());
  EXPECT_EQ(f.editor->Tile()->wall, kPlusZ);
  EXPECT_EQ(f.editor->Tile()->row, 1);
  EXPECT_EQ(f.editor->Tile()->column, 4);
  // Row 1 is y = 1, while the columns of this wall run against x: column 4 is x = 5 - 4 = 1.
  EXPECT_EQ(f.editor->Cursor(), (CellCoord{1, 1, 5}));
  f.Type(" ");
  EXPECT_EQ(g.wallMarks[WallTileIndex(kPlusZ, 1, 4)], 1);
  f.editor->Click(tx, ty, true);
  EXPECT_FALSE(f.editor->Tile()) << "the right button takes the cell in front of the tile";
  EXPECT_EQ(f.editor->Cursor(), (CellCoord{1, 1, 5}));

  // Turned half round, the near wall is the far one: its tiles can be hit.
  f.Special(ScanCode::kIns);
  // Worked out after the turn, because the lattice's screen points move with the view.
  auto [nx, ny] = Inside(g, TileLatticeCorners(kMinusZ, 0, 0));
  f.editor->Click(nx, ny, false);
  ASSERT_TRUE(f.editor->Tile());
  EXPECT_EQ(f.editor->Tile()->wall, kMinusZ);
  EXPECT_EQ(f.editor->Tile()->row, 0);
  EXPECT_EQ(f.editor->Tile()->column, 0);

  // Outside the room nothing changes.
  const CellCoord before = f.editor->Cursor();
  f.editor->Click(2, 100, false);
  EXPECT_EQ(f.editor->Cursor(), before);
}

TEST(RoomEditor, PromptsTakeOnlyWhatTheFileCanSayAndSayWhy) {
  EditorFixture f(NewRoomText());
  const struct {
    ScanCode key;
    const char* typed;
    const char* why;
  } refused[] = {{ScanCode::kF3, "300", "a whole number from 0 to 255, please"},
                 {ScanCode::kF4, "-1", "a whole number from 0 to 255, please"},
                 {ScanCode::kF5, "abc", "a number such as 0.6 or 16, please"},
                 {ScanCode::kF6, "1e40", "a number from -3.4e38 to 3.4e38, please"},
                 {ScanCode::kF3, "2.5", "a whole number from 0 to 255, please"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    f.Special(r.key);
    f.Type(std::string(r.typed) + "\r");
    EXPECT_FALSE(f.editor->PromptLine().empty()) << "the prompt stays open";
    EXPECT_EQ(f.editor->PromptComplaint(), r.why);
    f.Type("7");
    EXPECT_EQ(f.editor->PromptField()->text, "7") << "the refused value, selected, is replaced";
    EXPECT_EQ(f.editor->PromptComplaint(), "");
    f.Type("\x1B");
    EXPECT_TRUE(f.editor->PromptLine().empty());
  }
  f.Type("G3\r");
  EXPECT_EQ(f.editor->PromptComplaint(), "a group from 4 to 31, please");
  f.Type("\x1B");
  f.Special(ScanCode::kF2);
  f.Type(std::string(50, 'n') + "\r");
  EXPECT_EQ(f.g->roomName.View(), std::string(40, 'n')) << "a name of at most 40 characters";
  EXPECT_EQ(test::ReadRoom(f.editor->Text())->roomName.View(), std::string(40, 'n'));
}

// A prompt is a text field: the value shown is selected, so that typing
// replaces it; the caret keys, Backspace and Del edit it; Esc leaves the
// value as it was.
TEST(RoomEditor, PromptsAreTextFields) {
  EditorFixture f(NewRoomText());
  f.Special(ScanCode::kF2);
  EXPECT_EQ(f.editor->PromptLine(), "Name: New Room");
  f.Type("Ladder\r");
  EXPECT_EQ(f.g->roomName.View(), "Ladder");

  f.Type("K1");  // a block, of group 12
  f.Type("G21\r");
  EXPECT_EQ(f.g->cellGroups[CellIndex(2, 3, 2)], 21 * 8);

  const struct {
    std::vector<BiosKey> keys;
    const char* name;
  } edits[] = {
      {{SpecialKey(ScanCode::kHome), {'A'}}, "ALadder"},
      {{SpecialKey(ScanCode::kEnd), {'s'}}, "Ladders"},
      {{SpecialKey(ScanCode::kLeft), {'-'}}, "-Ladder"},
      {{SpecialKey(ScanCode::kRight), SpecialKey(ScanCode::kLeft), SpecialKey(ScanCode::kLeft),
        kBackspaceKey},
       "Lader"},
      {{SpecialKey(ScanCode::kHome), SpecialKey(ScanCode::kDel), SpecialKey(ScanCode::kRight),
        SpecialKey(ScanCode::kDel)},
       "ader"},
      {{kBackspaceKey, {'X'}}, "X"},
      {{SpecialKey(ScanCode::kDel)}, ""},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    f.Special(ScanCode::kF2);
    for (BiosKey k : e.keys) f.Key({k.ascii, k.ascii ? ScanCode::kNone : k.scan});
    EXPECT_EQ(f.editor->PromptField()->text, e.name);
    f.Type("\x1B");
    EXPECT_EQ(f.g->roomName.View(), "Ladder") << "Esc keeps the name";
  }
  f.Special(ScanCode::kF4);
  f.Special(ScanCode::kEnd);
  f.Type("9\r");
  EXPECT_EQ(f.g->ballRadius, 109);
}

TEST(RoomEditor, LeavingAndOverwritingAskFirst) {
  EditorFixture f(NewRoomText());
  EXPECT_EQ(f.Type("\x1B"), EditorRequest::kLeave) << "nothing to lose";
  // A block placed makes the text differ from the disk, so from here on Escape opens a question
  // instead of leaving.
  f.Type("1");
  EXPECT_EQ(f.Type("\x1B"), EditorRequest::kNone);
  EXPECT_FALSE(f.editor->PromptLine().empty());
  EXPECT_EQ(f.Type("x"), EditorRequest::kNone) << "only Y, N or Esc answer";
  EXPECT_EQ(f.Type("\x1B"), EditorRequest::kNone) << "Esc stays";
  EXPECT_TRUE(f.editor->PromptLine().empty());
  f.Type("\x1B");
  // The request changes nothing in the editor, so the test can go on and ask again.
  EXPECT_EQ(f.Type("n"), EditorRequest::kLeave);
  f.Type("\x1B");
  EXPECT_EQ(f.Type("Y"), EditorRequest::kSave);
  // The editor remembers that leaving was the aim, for the caller to act on once the file is
  // written.
  EXPECT_TRUE(f.editor->LeavingAfterSave());

  // Stands for a caller whose save found another text on disk; it opens the question whether to
  // overwrite.
  f.editor->ChangedOnDisk();
  EXPECT_EQ(f.Type("n"), EditorRequest::kNone);
  EXPECT_FALSE(f.editor->LeavingAfterSave()) << "not saved, so not left";
  EXPECT_EQ(f.editor->StatusLines()[2], "not saved");
  f.editor->ChangedOnDisk();
  EXPECT_EQ(f.Type("y"), EditorRequest::kSaveAnyway);
  // The text handed over becomes the one that later changes are measured against.
  f.editor->Saved(f.editor->Text());
  EXPECT_FALSE(f.editor->Unsaved());
  EXPECT_EQ(f.Key(CtrlKey('S')), EditorRequest::kNone);
  EXPECT_EQ(f.editor->StatusLines()[2], "no changes to save");
  f.Type("2");
  EXPECT_EQ(f.Key(CtrlKey('S')), EditorRequest::kSave);
  // Test play is requested at once, even with the last change unsaved.
  EXPECT_EQ(f.Type("T"), EditorRequest::kTestPlay);
}

// The README's key table is the editor's: the same keys in the same order,
// with the same words; and the F1 help, written from it, fits the screen.
TEST(RoomEditor, TheKeyTableIsTheReadmesAndTheHelps) {
  // The keys as the README writes them: each in backticks, a range as
  // "`1` to `9`"; the mouse's in words.
  auto readmeKeys = [](const EditorKey& k) {
    if (!k.act) return std::string(k.keys);
    std::string out;
    size_t i = 0;
    while (i < k.keys.size()) {
      const size_t end = std::min(k.keys.find(' ', i), k.keys.size());
      std::string word(k.keys.substr(i, end - i));
      i = end + 1;
      const bool comma = word.size() > 1 && word.back() == ',';
      if (comma) word.pop_back();
      if (const size_t dots = word.find(".."); dots != std::string::npos && word.size() > 2) {
        word = "`" + word.substr(0, dots) + "` to `" + word.substr(dots + 2) + "`";
      } else {
        word = "`" + word + "`";
      }
      out += (out.empty() ? "" : " ") + word + (comma ? "," : "");
    }
    return out;
  };
  const std::string readme = test::ReadText(std::filesystem::path(QRK_SOURCE_DIR) / "README.md");
  const size_t section = readme.find("\n## Editing a room\n");
  ASSERT_NE(section, std::string::npos);
  size_t at = readme.find("| Key | Does |\n|---|---|\n", section);
  ASSERT_NE(at, std::string::npos);
  at = readme.find('\n', readme.find('\n', at) + 1) + 1;
  std::vector<std::string> rows;
  while (at < readme.size() && readme[at] == '|') {
    const size_t end = readme.find('\n', at);
    rows.push_back(readme.substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::string> table;
  for (const EditorKey& k : RoomEditor::Keys()) {
    table.push_back("| " + readmeKeys(k) + " | " + std::string(k.does) + " |");
    for (const std::string& name : KeyNames(k.keys)) {
      if (k.act) {
        EXPECT_TRUE(name.size() == 1 || NamedKey(name)) << name << " is a key";
      }
    }
  }
  EXPECT_EQ(rows, table);

  const std::vector<std::string> help = RoomEditor::HelpLines();
  for (const std::string& line : help) EXPECT_LE(line.size(), 40u) << line;
}

}  // namespace
}  // namespace qrk
