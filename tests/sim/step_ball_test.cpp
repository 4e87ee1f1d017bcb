#include "sim/step_ball.h"

#include <cmath>

#include "math3d/vec3.h"
#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

using StepBallTest = SimTest;

TEST(CellCoordinate, TruncatesTowardZero) {
  const std::pair<float, int> cases[] = {
      {-96.5f, 0}, {-96.0f, 0},   {95.9f, 5},  {96.0f, 6},    {127.9f, 6},
      {128.0f, 7}, {-128.5f, -1}, {-16.0f, 2}, {1e9f, 32767}, {-1e9f, -32768},
  };
  for (auto [p, cell] : cases) EXPECT_EQ(CellCoordinate(p), cell) << p;
  EXPECT_EQ(CellCoordinate(std::nanf("")), -32768);
}

TEST_F(StepBallTest, BallAtRestMovesOnlyInTheStepAfterThePush) {
  const Vec3 start = g.ballPos;
  StepBall(g, machine);
  EXPECT_EQ(g.ballPos, start);
  EXPECT_EQ(g.ballVel, (Vec3{0, 0, 0}));

  g.pushSet = 1 << 1;
  StepBall(g, machine);
  EXPECT_EQ(g.ballPos, start);
  EXPECT_EQ(g.ballVel, (Vec3{0.01f, 0, 0}));

  StepBall(g, machine);
  EXPECT_EQ(g.ballPos.x, start.x + 0.01f);
  EXPECT_EQ(g.ballVel.x, 0.02f);
  EXPECT_EQ(g.ballCell, (CellCoord{2, 2, 2}));
}

TEST_F(StepBallTest, PushesWaitWhileTheBallIsOutOfTheRoom) {
  g.ballVel = Vec3{0.5f, 0, 0};
  g.pushSet = 1 << 3;
  g.ballInRoom = 0;
  StepBall(g, machine);
  EXPECT_EQ(g.ballVel.y, 0);
}

TEST_F(StepBallTest, SlowAndFastScaleTheMove) {
  g.ballVel = Vec3{1, 0, 0};
  const float x = g.ballPos.x;
  g.slowTimer = 5;
  StepBall(g, machine);
  EXPECT_EQ(g.ballPos.x, x + 0.5f);
  g.slowTimer = 0;
  g.fastTimer = 5;
  StepBall(g, machine);
  EXPECT_EQ(g.ballPos.x, x + 2.5f);
}

// A ball in cell (5, 2, 2) moving +x at speed v, one move short of coming
// within its radius of the +x wall.
class WallBounceTest : public SimTest {
 protected:
  void AimAtPlusXWall(float v) {
    g.ballPos = Vec3{88.0f - v / 2, CellCentre(2), CellCentre(2)};
    g.ballVel = Vec3{v, 0, 0};
  }
};

TEST_F(WallBounceTest, FaceBounceRestoresThePositionAndScalesTheVelocity) {
  struct Case {
    float speed;
    bool clicks;
  };
  for (const Case c : {Case{0.1f, true}, Case{0.06f, false}}) {
    backend.tones.clear();
    g.bounceFactor = 0.5f;
    AimAtPlusXWall(c.speed);
    const Vec3 before = g.ballPos;
    StepBall(g, machine);
    EXPECT_EQ(g.ballPos, before);
    EXPECT_FLOAT_EQ(g.ballVel.x, -c.speed * 0.5f);
    EXPECT_EQ(g.bounceFaces, 1 << 1);
    EXPECT_EQ(g.blockHitThisStep, 0);
    EXPECT_EQ(Tones(), (c.clicks ? decltype(Tones()){{400, 3000}} : decltype(Tones()){}))
        << c.speed;
  }
}

TEST_F(WallBounceTest, OpeningsAndWallTimers) {
  struct Case {
    bool opening;
    int openTimer, closedTimer;
    bool bounces;
  };
  const Case cases[] = {
      {false, 0, 0, true},  {true, 0, 0, false}, {true, 0, 9, true},
      {false, 9, 0, false}, {true, 9, 9, true},
  };
  for (const Case& c : cases) {
    g.wallMarks[WallTileIndex(1, 2, 2)] = c.opening;  // the tile in front of (5, 2, 2)
    g.openWallsTimer = c.openTimer;
    g.closedWallsTimer = c.closedTimer;
    AimAtPlusXWall(0.1f);
    const Vec3 before = g.ballPos;
    StepBall(g, machine);
    EXPECT_EQ(g.ballPos == before, c.bounces) << c.opening << c.openTimer << c.closedTimer;
    EXPECT_EQ(g.ballVel.x < 0, c.bounces);
  }
}

TEST_F(StepBallTest, ABallBeyondTheWallMeetsOnlyTheOutermostLayer) {
  Put(5, 2, 2, 193);
  // 1 unit beyond the +x wall: cell 6, face 0 still reaches the block.
  g.ballPos = Vec3{97.1f, CellCentre(2), CellCentre(2)};
  g.ballVel = Vec3{-0.1f, 0, 0};
  StepBall(g, machine);
  EXPECT_EQ(g.ballCell.x, 6);
  EXPECT_EQ(Code(5, 2, 2), 65);
  EXPECT_GT(g.ballVel.x, 0);

  // Moving out, it never bounces off the +x wall.
  g.ballPos = Vec3{97.0f, CellCentre(2), CellCentre(2)};
  g.ballVel = Vec3{0.1f, 0, 0};
  StepBall(g, machine);
  EXPECT_FLOAT_EQ(g.ballPos.x, 97.1f);

  // 9 units beyond it is not tested at all.
  Put(5, 2, 2, 193);
  g.ballPos = Vec3{105.1f, CellCentre(2), CellCentre(2)};
  g.ballVel = Vec3{-0.1f, 0, 0};
  StepBall(g, machine);
  EXPECT_EQ(Code(5, 2, 2), 193);
  EXPECT_FLOAT_EQ(g.ballPos.x, 105.0f);
}

TEST_F(StepBallTest, AFaceThatBouncesIsNotTestedAgainAsAnEdge) {
  // Near the -y and -z faces of cell (2, 2, 2); the -y neighbour and the
  // diagonal of edge 1 are blocks.
  Put(2, 1, 2, 193);
  Put(2, 1, 1, 193);
  g.ballPos = Vec3{CellCentre(2), -28.0f, -28.0f};
  g.ballVel = Vec3{0, -0.1f, -0.1f};
  StepBall(g, machine);
  EXPECT_EQ(Code(2, 1, 2), 65);
  EXPECT_EQ(Code(2, 1, 1), 193);
  EXPECT_GT(g.ballVel.y, 0);
  EXPECT_LT(g.ballVel.z, 0);
}

// Near the +x, -y and -z faces of cell (2, 2, 2), whose face neighbours
// are empty; edge 1 (-y, -z) and edge 2 (+x, -y) bounce when their
// diagonals are blocks.
class EdgeTest : public SimTest {
 protected:
  Vec3 VelocityAfterEdges(bool edge1, bool edge2) {
    g.cellCodes.fill(0);
    if (edge1) Put(2, 1, 1, 197);  // tough, so that it stays a block
    if (edge2) Put(3, 1, 2, 197);
    g.ballPos = Vec3{-4.3f, -27.7f, -27.7f};
    g.ballVel = Vec3{0.3f, -0.2f, -0.1f};
    StepBall(g, machine);
    return g.ballVel;
  }
  static float Pitch(const Vec3& v) {
    float yaw = 0, pitch = 0, speed = 0;
    Vec3ToSpherical(v, yaw, pitch, speed);
    return pitch;
  }
  static float Yaw(const Vec3& v) {
    float yaw = 0, pitch = 0, speed = 0;
    Vec3ToSpherical(v, yaw, pitch, speed);
    return yaw;
  }
};

TEST_F(EdgeTest, OnlyTheFirstYEdgeTurnsThePitch) {
  const Vec3 first = VelocityAfterEdges(true, false);
  const Vec3 second = VelocityAfterEdges(false, true);
  const Vec3 both = VelocityAfterEdges(true, true);
  EXPECT_NE(Pitch(second), Pitch(Vec3{0.3f, -0.2f, -0.1f}));  // edge 2 alone turns it
  EXPECT_NEAR(Pitch(both), Pitch(first), 1e-6f);
  EXPECT_GT(std::fabs(Yaw(both) - Yaw(first)), 0.1f);
  EXPECT_EQ(Code(2, 1, 1), 196);
  EXPECT_EQ(Code(3, 1, 2), 196);
  EXPECT_NEAR(Vec3Length(both), Vec3Length(Vec3{0.3f, -0.2f, -0.1f}), 1e-6f);
}

TEST_F(EdgeTest, WallEdgeSetsBothFaceBits) {
  // Edge 1 of a cell on the floor row: the diagonal (2, -1, 1) lies outside
  // the -y wall only, so the -y tile in front of (2, 1) is tested.
  g.ballPos = Vec3{CellCentre(2), -92.0f, -28.0f + 0.1f};
  g.ballVel = Vec3{0, -0.1f, -0.1f};
  g.wallMarks[WallTileIndex(2, 5 - 2, 2)] = 1;  // the -y tile in front of (2, 2): an opening
  StepBall(g, machine);
  EXPECT_EQ(g.bounceFaces, (1 << 2) | (1 << 4));
}

TEST_F(EdgeTest, XzEdgesAndCornersWaitForAStepWithoutYEdge) {
  // Near -x, -y, -z: edge 4 (-x, -y), edge 9 (-x, -z) and corner 1 all
  // reach blocks; only edge 4 is hit.
  Put(1, 1, 2, 197);
  Put(1, 2, 1, 197);
  Put(1, 1, 1, 197);
  g.ballPos = Vec3{-27.7f, -27.7f, -27.7f};
  g.ballVel = Vec3{-0.1f, -0.1f, -0.1f};
  StepBall(g, machine);
  EXPECT_EQ(Code(1, 1, 2), 196);
  EXPECT_EQ(Code(1, 2, 1), 197);
  EXPECT_EQ(Code(1, 1, 1), 197);
}

TEST_F(StepBallTest, CornerBouncesABallMovingAwayFromIt) {
  Put(3, 3, 3, 197);  // beyond the (+x, +y, +z) corner of cell (2, 2, 2)
  g.ballPos = Vec3{-3.0f, -3.0f, -3.0f};
  g.ballVel = Vec3{-0.1f, -0.1f, -0.1f};
  const Vec3 before = g.ballPos;
  StepBall(g, machine);
  EXPECT_EQ(g.ballPos, before);
  EXPECT_EQ(Code(3, 3, 3), 196);
  EXPECT_NEAR(Vec3Length(g.ballVel), Vec3Length(Vec3{0.1f, 0.1f, 0.1f}), 1e-6f);
}

TEST_F(StepBallTest, CentreOnAnEdgeLineOrCornerPointDoesNotReflect) {
  struct Case {
    Vec3 start;
    int x, y, z;  // the diagonal neighbour that would bounce
  };
  const Case cases[] = {
      {{CellCentre(2), -31.5f, -31.5f}, 2, 1, 1},  // ends on the edge line y = z = -32
      {{-31.5f, -31.5f, -31.5f}, 1, 1, 1},         // ends on the corner point
  };
  for (const Case& c : cases) {
    g.cellCodes.fill(0);
    Put(c.x, c.y, c.z, 197);
    g.ballPos = c.start;
    g.ballVel = Vec3{c.start.x == CellCentre(2) ? 0 : -0.5f, -0.5f, -0.5f};
    StepBall(g, machine);
    EXPECT_EQ(g.ballPos.y, -32.0f);
    EXPECT_EQ(Code(c.x, c.y, c.z), 197);
    EXPECT_TRUE(std::isfinite(g.ballVel.x) && std::isfinite(g.ballVel.y) &&
                std::isfinite(g.ballVel.z));
  }
}

TEST_F(StepBallTest, ABlockHitSilencesTheBounceCueAndItsLaterBits) {
  // Toward the +x wall and a block below: the wall bounce comes first and
  // marks its face; the block's hit marks nothing and only the tick sounds.
  Put(5, 1, 2, 193);
  g.ballPos = Vec3{88.0f - 0.05f, -24.0f + 0.05f, CellCentre(2)};
  g.ballVel = Vec3{0.1f, -0.1f, 0};
  StepBall(g, machine);
  EXPECT_EQ(g.blockHitThisStep, 1);
  EXPECT_EQ(g.bounceFaces, 1 << 1);
  EXPECT_EQ(Tones(), (decltype(Tones()){{5000, 4000}}));
}

TEST_F(StepBallTest, TouchesTheBallsOwnCell) {
  // A block that arrives on the ball is hit; the ball's own cell never
  // bounces it.
  Put(2, 2, 2, 193);
  g.ballVel = Vec3{0.1f, 0, 0};
  const Vec3 before = g.ballPos;
  StepBall(g, machine);
  EXPECT_EQ(Code(2, 2, 2), 65);
  EXPECT_EQ(g.ballPos.x, before.x + 0.1f);
}

}  // namespace
}  // namespace qrk::test
