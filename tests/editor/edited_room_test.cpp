#include "editor/edited_room.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/room_document.h"
#include "tests/editor/editor_fixture.h"

namespace qrk {
namespace {

using test::EditorFixture;
using test::NewRoomText;

// The room through its own API, as a second set of controls (the web
// page's panels) edits it, under the editor's keys.
TEST(EditedRoom, EveryFieldIsEditedUndoneAndSeenByTheOtherControls) {
  EditorFixture f(NewRoomText());
  EditedRoom& room = *f.room;
  const std::string original = room.Text();
  ASSERT_TRUE(f.editor->TakeChanged());
  ASSERT_FALSE(f.editor->TakeChanged());

  const int a = CellIndex(1, 5, 0), b = CellIndex(2, 5, 0);
  EXPECT_TRUE(room.PlaceBlock(a, 5, 26, true));
  EXPECT_TRUE(f.editor->TakeChanged()) << "the editor redraws what the panels did";
  EXPECT_EQ(room.KindAt(a), 5);
  EXPECT_EQ(room.GroupAt(a), 26);
  EXPECT_TRUE(room.ItemAt(a));
  EXPECT_TRUE(room.SetKind(a, 1, 9));
  EXPECT_EQ(room.GroupAt(a), 26) << "a block keeps its group";
  EXPECT_TRUE(room.ItemAt(a)) << "and its item";
  EXPECT_TRUE(room.SetKind(b, 14, 9));
  EXPECT_EQ(room.GroupAt(b), 9) << "an empty cell takes the group given";
  EXPECT_TRUE(room.SetGroup(b, 31));
  EXPECT_TRUE(room.SetItem(b, true));
  EXPECT_FALSE(room.SetItem(b, true)) << "already so";
  EXPECT_EQ(room.Blocks(), 2);
  EXPECT_TRUE(room.Empty(b));
  EXPECT_FALSE(room.SetGroup(b, 10)) << "an empty cell has no group";
  EXPECT_FALSE(room.SetItem(b, true));
  EXPECT_EQ(room.Blocks(), 1);

  // What the room cannot hold changes nothing.
  const uint64_t revision = room.Revision();
  EXPECT_FALSE(room.PlaceBlock(kCells, 1, 12, false));
  EXPECT_FALSE(room.PlaceBlock(b, 16, 12, false));
  EXPECT_FALSE(room.SetKind(b, 0, 12));
  EXPECT_FALSE(room.SetKind(b, 1, 3));
  EXPECT_FALSE(room.SetStart({6, 0, 0}));
  EXPECT_FALSE(room.SetWallTile(-1, true));
  std::string why;
  EXPECT_FALSE(room.SetHeader(RoomField::kBallRadius, "256", why));
  EXPECT_EQ(why, "a whole number from 0 to 255, please");
  EXPECT_FALSE(room.SetHeader(RoomField::kPushStrength, "fast", why));
  EXPECT_EQ(why, "a number such as 0.6 or 16, please");
  EXPECT_FALSE(room.SetHeader(RoomField::kName, std::string(41, 'n'), why));
  EXPECT_EQ(room.Revision(), revision);

  EXPECT_TRUE(room.SetStart({0, 0, 0}));
  EXPECT_TRUE(room.SetWallTile(WallTileIndex(kMinusY, 0, 0), true));
  EXPECT_TRUE(room.SetHeader(RoomField::kName, "Panels", why));
  EXPECT_TRUE(room.SetHeader(RoomField::kBounceFactor, "0.75", why));
  EXPECT_EQ(room.HeaderText(RoomField::kBounceFactor), "0.75");
  EXPECT_TRUE(room.Unsaved());

  const auto read = test::ReadRoom(room.Text());
  EXPECT_EQ(read->roomName.View(), "Panels");
  EXPECT_EQ(read->bounceFactor, 0.75f);
  EXPECT_EQ(read->ballCell, (CellCoord{0, 0, 0}));
  EXPECT_EQ(read->cellCodes, f.g->cellCodes);
  EXPECT_EQ(read->cellGroups, f.g->cellGroups);
  EXPECT_EQ(read->wallMarks, f.g->wallMarks);

  while (room.Undo()) {
  }
  EXPECT_EQ(room.Text(), original);
  EXPECT_FALSE(room.Unsaved());
  ASSERT_TRUE(room.Redo());
  EXPECT_EQ(room.KindAt(a), 5);
  room.Saved(room.Text());
  EXPECT_FALSE(room.Unsaved());
}

TEST(EditedRoom, WarnsAsTheCheckDoes) {
  EditorFixture f(NewRoomText());
  ASSERT_FALSE(f.room->Warnings().empty()) << "a room of no blocks is cleared at once";
  f.room->PlaceBlock(CellIndex(0, 0, 0), 1, 12, false);
  EXPECT_TRUE(f.room->Warnings().empty());
}

}  // namespace
}  // namespace qrk
