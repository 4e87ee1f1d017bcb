/*
 * Checks how TickEffects runs timed effects down, tick by tick, and what it does to the ball, the
 * view and the rotations meanwhile. Some effects hold their timer at 1 until the ball's size or
 * place lets them end.
 */
#include "sim/tick_effects.h"

#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

class TickEffectsTest : public SimTest {
 protected:
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) TickEffects(g);
  }
};

// Each tick moves the room 7 units away, and once the timer is 0 each tick brings it 7 back. The
// five extra ticks show that it stops at 460.
TEST_F(TickEffectsTest, ZoomGoesOutAndComesBack) {
  g.zoomTimer = 200;
  g.roomCorners[3] = Vec3{96, 96, 556};
  g.ballView = Vec3{1, 2, 470};
  Ticks(200);
  EXPECT_EQ(g.zoomTimer, 0);
  EXPECT_EQ(g.roomCentre.z, 460.0f + 200 * 7);
  EXPECT_EQ(g.roomCentreNeg.z, -g.roomCentre.z);
  EXPECT_EQ(g.roomCorners[3].z, 556.0f + 1400);
  EXPECT_EQ(g.ballView.z, 470.0f + 1400);
  Ticks(200);
  EXPECT_EQ(g.roomCentre.z, 460.0f);
  Ticks(5);
  EXPECT_EQ(g.roomCentre.z, 460.0f);
  EXPECT_EQ(g.roomCorners[3].z, 556.0f);
  EXPECT_EQ(g.ballView.z, 470.0f);
}

TEST_F(TickEffectsTest, SpinsAddToThePendingRotations) {
  g.spinXTimer = 170;
  g.spinZTimer = 2;
  // The x spin adds 0.1 in each of its 170 ticks, giving 17, and the 30 ticks after that add
  // nothing.
  Ticks(200);
  EXPECT_EQ(g.spinXTimer, 0);
  EXPECT_NEAR(g.pendingRotX, 17.0f, 1e-3f);
  EXPECT_EQ(g.pendingRotY, 0.0f);
  EXPECT_NEAR(g.pendingRotZ, 0.2f, 1e-6f);
}

TEST_F(TickEffectsTest, PlainTimersCountDownToZero) {
  int32_t GameState::*timers[] = {
      &GameState::hideBlocksTimer, &GameState::hideBallTimer,  &GameState::fastTimer,
      &GameState::slowTimer,       &GameState::clockStopTimer, &GameState::closedWallsTimer,
      &GameState::pierceTimer,     &GameState::reverseTimer,   &GameState::revealTimer};
  for (auto t : timers) g.*t = 3;
  Ticks(2);
  for (auto t : timers) EXPECT_EQ(g.*t, 1);
  Ticks(2);
  for (auto t : timers) EXPECT_EQ(g.*t, 0);
}

// The ball loses one unit of radius per tick, from 8 to 1 in 7 ticks, and waits there until the
// timer reaches 1. The timer then stays at 1 until the radius is back at baseRadius.
TEST_F(TickEffectsTest, ShrinkHoldsThenRegrowsWhenClearOfTheWalls) {
  g.ballRadius = 8;
  g.baseRadius = 8;
  g.shrinkTimer = 294;
  Ticks(7);
  EXPECT_EQ(g.ballRadius, 1);
  Ticks(285);
  EXPECT_EQ(g.ballRadius, 1);
  EXPECT_EQ(g.shrinkTimer, 2);
  // 4 units from the +x wall: room for radius 2 and 3, not for 4.
  g.ballPos.x = 92;
  Ticks(1);  // the timer reaches 1 and the ball grows at once
  EXPECT_EQ(g.shrinkTimer, 1);
  EXPECT_EQ(g.ballRadius, 2);
  Ticks(5);
  EXPECT_EQ(g.ballRadius, 3);
  EXPECT_EQ(g.shrinkTimer, 1);
  g.ballPos.x = 0;
  Ticks(5);
  EXPECT_EQ(g.ballRadius, 8);
  EXPECT_EQ(g.shrinkTimer, 1);
  Ticks(1);
  EXPECT_EQ(g.shrinkTimer, 0);
}

TEST_F(TickEffectsTest, GrowStopsAtSixteenAndAtTheWalls) {
  g.ballRadius = 8;
  g.baseRadius = 8;
  g.growTimer = 294;
  Ticks(20);
  EXPECT_EQ(g.ballRadius, 16);
  g.ballRadius = 8;
  g.ballPos.y = -96 + 11.5f;  // room for 9, 10 and 11
  Ticks(20);
  EXPECT_EQ(g.ballRadius, 11);
  // Forty ticks have left the timer at 254, so 253 more bring it to 1, and that same tick takes
  // the radius from 11 to 10.
  Ticks(253);
  EXPECT_EQ(g.growTimer, 1);
  EXPECT_EQ(g.ballRadius, 10);  // shrinking back already
  Ticks(2);
  EXPECT_EQ(g.ballRadius, 8);
  EXPECT_EQ(g.growTimer, 1);
  Ticks(1);
  EXPECT_EQ(g.growTimer, 0);
}

// With radius 8 the ball at z = 100 spans 92 to 108, across the wall plane at 96. At z = 80 it
// reaches only 88.
TEST_F(TickEffectsTest, OpenWallsWaitUntilTheBallIsClear) {
  g.openWallsTimer = 3;
  g.ballPos.z = 100;  // partly inside the +z wall plane
  Ticks(10);
  EXPECT_EQ(g.openWallsTimer, 1);
  g.ballPos.z = 80;
  Ticks(1);
  EXPECT_EQ(g.openWallsTimer, 0);
}

}  // namespace
}  // namespace qrk::test
