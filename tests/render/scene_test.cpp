#include "render/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "math3d/mat4.h"
#include "render/cells.h"
#include "render/faces.h"
#include "render/room_view.h"
#include "render/walls.h"
#include "room/room_geometry.h"
#include "tests/render/render_fixture.h"

namespace qrk {
namespace {

using test::kBallColour;

class Scene : public test::RenderTest {
 protected:
  std::set<uint8_t> Colours() {
    std::set<uint8_t> set;
    for (const auto& [x, y] : Changed()) set.insert(At(x, y));
    return set;
  }
  bool Shows(uint8_t colour) { return Colours().count(colour) > 0; }
  // Only the cells: no walls, the ball far off in a corner.
  void DrawCellsOnly() {
    g.openWallsTimer = 1;
    g.hideBallTimer = 1;
    DrawScene(unit_, banks, g);
  }
};

constexpr uint8_t kGroupA = 200, kGroupB = 208;

TEST_F(Scene, ASingleBlockShowsItsFrontFaces) {
  // At the start table the shades are -x 0, +x 6, -y 3, +y 0, -z 3, +z 0.
  struct Case {
    int x, y, z;
    std::set<uint8_t> colours;
  } const cases[] = {
      {1, 1, 2, {kGroupA + 6, kGroupA + 0, kGroupA + 3}},  // up left: +x, +y, -z
      {4, 4, 2, {kGroupA + 0, kGroupA + 3}},               // down right: -x, -y, -z
      {2, 1, 2, {kGroupA + 0, kGroupA + 3}},               // the eye between its x planes: +y, -z
      {2, 2, 2, {kGroupA + 3}},                            // straight ahead: -z only
  };
  for (const Case& c : cases) {
    Clear();
    g.cellCodes.fill(0);
    SetBlock(c.x, c.y, c.z);
    g.cellGroups[CellIndex(c.x, c.y, c.z)] = kGroupA;
    DrawCellsOnly();
    EXPECT_EQ(Colours(), c.colours) << c.x << "," << c.y << "," << c.z;
  }
}

TEST_F(Scene, NeighboursHideTheFacesBetweenThem) {
  // A at (1,1,2) turns its +x face (shade 6) toward B at (2,1,2).
  const int a = CellIndex(1, 1, 2), b = CellIndex(2, 1, 2);
  g.cellGroups[a] = kGroupA;
  g.cellGroups[b] = kGroupB;
  struct Case {
    const char* what;
    uint8_t codeB;
    uint16_t tick;
    int32_t reveal;
    bool faceBetween, bShown;
  } const cases[] = {
      {"plain neighbour", 193, 0, 0, false, true},
      {"hidden neighbour", 192 + 11, 0, 0, true, false},
      // Drawn, but the revealed block's own front covers it.
      {"hidden neighbour revealed", 192 + 11, 0, 5, false, true},
      {"blinking neighbour, on", 192 + 12, 9, 0, false, true},
      {"blinking neighbour, off", 192 + 12, 10, 0, true, false},
      {"blinking neighbour, on again", 192 + 12, 20, 0, false, true},
      {"an item is no cover", 128, 0, 0, true, false},
      // Opaque though never drawn: the face between is left out all the same.
      {"kind-0 neighbour", 192, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    Clear();
    g.cellCodes.fill(0);
    g.cellCodes[a] = 193;
    g.cellCodes[b] = c.codeB;
    g.tickCount = c.tick;
    g.revealTimer = c.reveal;
    DrawCellsOnly();
    EXPECT_EQ(Shows(kGroupA + 6), c.faceBetween) << c.what;
    EXPECT_EQ(Shows(kGroupB + 3), c.bShown) << c.what;
  }
}

TEST_F(Scene, NearBlocksCoverFarOnesFromEveryStart) {
  // Straight ahead, B at depth 2 hides A at depth 4 wholly, whichever cell
  // the traversal starts from.
  const int a = CellIndex(2, 2, 4), b = CellIndex(2, 2, 2);
  const Vec3 starts[] = {{-80, -80, -80}, {80, 80, 80},    {-16, -16, 16},
                         {-80, -80, 80},  {-16, -16, -80}, {80, -80, 48}};
  for (const Vec3& start : starts) {
    Clear();
    g.cellCodes.fill(0);
    g.cellCodes[a] = g.cellCodes[b] = 193;
    g.cellGroups[a] = kGroupA;
    g.cellGroups[b] = kGroupB;
    PlaceBall(start, 8);
    DrawCellsOnly();
    EXPECT_EQ(Colours(), std::set<uint8_t>{kGroupB + 3}) << start.x << "," << start.z;
  }
}

TEST_F(Scene, HiddenBlocksLeaveBallAndWalls) {
  SetBlock(2, 2, 2);
  g.cellCodes[CellIndex(3, 3, 3)] = 128;
  PlaceBall({-48, -48, 16}, 8);
  g.hideBlocksTimer = 5;
  DrawScene(unit_, banks, g);
  EXPECT_EQ(Colours(), (std::set<uint8_t>{kBallColour, kWallBorderColour}));
}

TEST_F(Scene, BallAmongBlocks) {
  // Ball in (1,1,3) with a block in front of it at (1,1,2), then the other
  // way round; the ball's centre shows whichever comes later.
  SetBlock(1, 1, 2);
  PlaceBall({-48, -48, 16}, 8);
  DrawScene(unit_, banks, g);
  EXPECT_EQ(At(g.ballScreenX, g.ballScreenY), g.cellGroups[0] + 3);

  Clear();
  g.cellCodes.fill(0);
  SetBlock(1, 1, 3);
  PlaceBall({-48, -48, -16}, 8);
  DrawScene(unit_, banks, g);
  EXPECT_EQ(At(g.ballScreenX, g.ballScreenY), kBallColour);

  // The ball's own timer hides it in the room.
  Clear();
  g.hideBallTimer = 3;
  DrawScene(unit_, banks, g);
  EXPECT_FALSE(Shows(kBallColour));
}

TEST_F(Scene, BallOutsideTheRoom) {
  // Beyond the near wall it is drawn last, over that wall's left edge.
  PlaceBall({-90, 0, -130}, 8);
  ASSERT_EQ(g.ballInRoom, 0);
  DrawScene(unit_, banks, g);
  EXPECT_EQ(g.ballInFront, 1);
  EXPECT_EQ(At(g.cornerScreen[0].x, 93), kBallColour);

  // Behind the far wall it is drawn first, under that wall's left edge.
  Clear();
  PlaceBall({-96, 0, 130}, 8);
  DrawScene(unit_, banks, g);
  EXPECT_EQ(g.ballInFront, 0);
  EXPECT_EQ(At(g.cornerScreen[3].x, 93), kWallBorderColour);
  EXPECT_TRUE(Shows(kBallColour));

  // Outside the room the ball's timer does not hide it, but being out of
  // view does, even once it is back on the screen.
  g.hideBallTimer = 9;
  Clear();
  DrawScene(unit_, banks, g);
  EXPECT_TRUE(Shows(kBallColour));
  g.ballPos = {0, 0, -500};  // behind the eye
  UpdateBallView(g);
  g.ballPos = {-96, 0, 130};
  UpdateBallView(g);
  Clear();
  DrawScene(unit_, banks, g);
  EXPECT_FALSE(Shows(kBallColour));
}

TEST_F(Scene, ItemAtItsCellCentre) {
  g.cellCodes[CellIndex(2, 2, 2)] = 128;
  g.cellGroups[CellIndex(2, 2, 2)] = kGroupB;
  DrawCellsOnly();
  // Centre (-16, -16, 444): 2160 / 444 = 4.86, so sprite 10, 11 x 10.
  EXPECT_EQ(g.itemScreenX, 149);
  EXPECT_EQ(g.itemScreenY, 84);
  EXPECT_FLOAT_EQ(g.itemScreenRadius, 2160.0f / 444.0f);
  std::set<std::pair<int, int>> expected;
  for (int y = 84 - 5; y < 84 + 5; ++y)
    for (int x = 149 - 5; x < 149 + 6; ++x) expected.insert({x, y});
  EXPECT_EQ(Changed(), expected);
  EXPECT_EQ(Colours(), std::set<uint8_t>{kGroupB});
}

TEST_F(Scene, EveryCellIsEnteredOnce) {
  // A full room but for the ball's cell: each cell is drawn exactly once,
  // so no face is filled twice and the traversal covers the grid.
  g.cellCodes.fill(193);
  PlaceBall({16, 16, 16}, 8);
  g.cellCodes[CellIndex(3, 3, 3)] = 0;
  DrawScene(unit_, banks, g);
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(g.visitedCells[i], 1) << i;
  // Only the room's outer faces toward the eye and no inner face show: the
  // near -z side is all that the eye sees of a full room.
  EXPECT_EQ(Colours(), (std::set<uint8_t>{kGroupA + 3, kWallBorderColour}));
}

TEST_F(Scene, EveryStartEntersEveryCell) {
  // With a block to draw, the traversal runs: from every cell, in views
  // straight ahead, turned a hair and turned far, it enters the whole grid.
  // A room with nothing to draw relies on it, as its cells are not walked.
  SetBlock(0, 0, 0);
  struct Turn {
    void (*rotation)(Mat4&, float);
    float angle;
  } const turns[] = {
      {nullptr, 0}, {Mat4RotY, 1e-4f}, {Mat4RotX, 0.6f}, {Mat4RotZ, 1.1f}, {Mat4RotY, 2.5f}};
  for (const Turn& t : turns) {
    if (t.rotation) {
      t.rotation(g.stepRotation, t.angle);
      BuildStepTransform(g);
      UpdateRoomView(g);
      g.stepRotation = Mat4Identity;
    }
    for (int cell = 0; cell < kCells; ++cell) {
      PlaceBall({CellCentre(cell % 6), CellCentre(cell / 6 % 6), CellCentre(cell / 36)}, 2);
      g.visitedCells.fill(0);
      DrawScene(unit_, banks, g);
      ASSERT_EQ(std::count(g.visitedCells.begin(), g.visitedCells.end(), 1), kCells)
          << "turn " << t.angle << ", from cell " << cell;
    }
  }
}

TEST_F(Scene, ChooseBallDrawCell) {
  // Cell (4,4,2) spans 32..64, 32..64, -32..0; its -x, -y and -z faces are
  // toward the eye. Radius 8.
  struct Case {
    Vec3 pos;
    CellCoord cell;
  } const cases[] = {
      {{48, 48, -16}, {4, 4, 2}},  // in the middle
      {{48, 48, -4}, {4, 4, 3}},   // reaches the cell behind
      {{48, 48, -28}, {4, 4, 2}},  // reaches the cell in front only
      {{62, 62, -16}, {5, 5, 2}},  // reaches across the +x+y edge
      {{57, 57, -16}, {5, 4, 2}},  // near both faces but not the edge: +x first
      {{60, 60, -4}, {5, 5, 3}},   // across the far corner
      {{36, 48, -4}, {4, 4, 3}},   // -x toward, +z away: the face beats the edge
      {{92, 48, -16}, {5, 4, 2}},  // at the room's side: no neighbour there
  };
  g.ballInRoom = 1;
  for (const Case& c : cases) {
    PlaceBall(c.pos, 8);
    ComputeFaceNormals(g);
    ChooseBallDrawCell(g);
    EXPECT_EQ(g.ballDrawCell, c.cell) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
  }
}

}  // namespace
}  // namespace qrk
