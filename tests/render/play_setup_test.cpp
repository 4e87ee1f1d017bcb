/*
 * Runs SetUpPlay on a prepared game state and reads back what it leaves: reset values, the
 * returned start time, the opening turns and the mouse. The fixture supplies a room at the start
 * table, a machine whose clock and mouse the tests set, and a started mouse unit. Each test
 * changes the state first, so that a value SetUpPlay failed to set would show.
 */
#include "playtest/play_setup.h"

#include <gtest/gtest.h>

#include "mouse/mouse.h"
#include "render/room_view.h"
#include "tests/render/render_fixture.h"

namespace qrk {
namespace {

class PlaySetup : public test::RenderTest {
 protected:
  MouseUnit mouse{};
  void SetUp() override { StartMouseUnit(mouse, machine_); }
};

TEST_F(PlaySetup, StartValues) {
  g.paused = 1;
  g.pushSet = 7;
  g.pendingRotY = 2;
  g.ballVel = {1, 2, 3};
  g.figureFrame = 15;
  g.moverCode = 1;
  g.tickCount = 99;
  g.zoomTimer = g.reverseTimer = g.clockStopTimer = 50;
  g.revealTimer = 40;
  g.breakConnected = g.breakSameGroup = g.breakNeighbours = 1;
  // 12,340,000 microseconds are 1234 hundredths of a second. The result expected below adds them
  // to 12 hours of 360,000 hundredths each: 4,321,234.
  backend_.micros = 1234 * 10000;

  EXPECT_EQ(SetUpPlay(machine_, g, mouse), 12 * 360000 + 1234);
  EXPECT_EQ(g.paused, 0);
  EXPECT_EQ(g.pushSet, 0);
  EXPECT_EQ(g.pendingRotY, 0.0f);
  EXPECT_EQ(g.ballVel, (Vec3{0, 0, 0}));
  EXPECT_EQ(g.figureFrame, 6);
  EXPECT_EQ(g.moverCode, 205);
  EXPECT_EQ(g.tickCount, 0);
  EXPECT_EQ(g.zoomTimer + g.reverseTimer + g.clockStopTimer, 0);
  EXPECT_EQ(g.revealTimer, 40);  // the one timer play does not reset
  EXPECT_EQ(g.breakConnected + g.breakSameGroup + g.breakNeighbours, 0);
  EXPECT_EQ(g.roomCentre, (Vec3{0, 0, 460}));
  EXPECT_EQ(g.roomCentreNeg, (Vec3{0, 0, -460}));
}

TEST_F(PlaySetup, OpeningTurnsMoveRoomAndBallTogether) {
  PlaceBall({-16, 16, 48}, 8);  // the centre of cell (2, 3, 4)
  SetUpPlay(machine_, g, mouse);
  // Needed beside the midpoint checks, which would also hold if neither room nor ball had turned.
  EXPECT_NE(g.roomCorners, StartRoomCorners);
  EXPECT_EQ(g.ballInRoom, 1);
  EXPECT_EQ(g.ballOutOfView, 0);
  // The cell spans -32..0, 0..32 and 32..64. Its centre stays midway between two opposite corners
  // however the room is turned, so the turned lattice itself gives the expected place.
  const uint16_t m = LatticeIndex(2, 3, 4);
  const Vec3 &lo = g.lattice[m], &hi = g.lattice[m + kCellDiagonal];
  EXPECT_NEAR(g.ballView.x, (lo.x + hi.x) / 2, 1e-3);
  EXPECT_NEAR(g.ballView.y, (lo.y + hi.y) / 2, 1e-3);
  EXPECT_NEAR(g.ballView.z, (lo.z + hi.z) / 2, 1e-3);
  // Turned about all three axes: no corner keeps a start coordinate.
  for (int c = 0; c < 8; ++c) {
    EXPECT_NE(g.roomCorners[c].x, StartRoomCorners[c].x);
    EXPECT_NE(g.roomCorners[c].y, StartRoomCorners[c].y);
    EXPECT_NE(g.roomCorners[c].z, StartRoomCorners[c].z);
  }
}

TEST_F(PlaySetup, MouseOnlyWhenPresent) {
  g.mousePresent = 0;
  SetUpPlay(machine_, g, mouse);
  EXPECT_EQ(mouse.current.pixels, CursorRecord{}.pixels);

  // The mouse must be installed before ResetMouse, which then sets mousePresent; SetUpPlay leaves
  // the cursor alone without it.
  machine_.Mouse().SetInstalled(true);
  ResetMouse(mouse, g);
  ASSERT_EQ(g.mousePresent, 1);
  machine_.Mouse().SetPosition(5, 150);
  SetUpPlay(machine_, g, mouse);
  EXPECT_EQ(mouse.current.pixels, PointerCursor.pixels);
  EXPECT_EQ(machine_.Mouse().X(), 320);
  EXPECT_EQ(machine_.Mouse().Y(), 100);
  // Rows are limited to the screen.
  machine_.Mouse().SetPosition(0, 400);
  EXPECT_EQ(machine_.Mouse().Y(), 199);
}

}  // namespace
}  // namespace qrk
