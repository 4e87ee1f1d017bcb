#include <gtest/gtest.h>

#include <cmath>

#include "math3d/mat4.h"
#include "render/ball_view.h"
#include "render/faces.h"
#include "render/projection.h"
#include "render/room_view.h"
#include "tests/render/render_fixture.h"

namespace qrk {
namespace {

using Camera = test::RenderTest;

TEST(ProjectPoint, StartTableAndCentre) {
  struct Case {
    Vec3 p;
    ScreenPoint s;
  };
  const Case cases[] = {
      {StartRoomCorners[0], {84, 29}},   {StartRoomCorners[1], {235, 29}},
      {StartRoomCorners[2], {209, 51}},  {StartRoomCorners[4], {84, 156}},
      {StartRoomCorners[6], {209, 134}}, {{0, 0, 460}, {160, 93}},
  };
  for (const Case& c : cases) EXPECT_EQ(ProjectPoint(c.p), c.s) << c.p.x << "," << c.p.z;
}

TEST(ProjectPoint, TruncatesTowardZero) {
  // Half a column left of the screen is column 0; one and a half is -1.
  EXPECT_EQ(ProjectPoint({-160.5f, 0, 288}).x, 0);
  EXPECT_EQ(ProjectPoint({-161.5f, 0, 288}).x, -1);
  EXPECT_EQ(ProjectPoint({0, -93.5f, 240}).y, 0);
  EXPECT_EQ(ProjectPoint({0, -94.5f, 240}).y, -1);
}

TEST(ProjectPoint, PointsThatCannotBeProjectedGiveAFixedOffScreenPoint) {
  const ScreenPoint off{kUnprojectable, kUnprojectable};
  EXPECT_EQ(ProjectPoint({10, 10, 0}), off);
  EXPECT_EQ(ProjectPoint({10, 10, -5}), off);
  EXPECT_EQ(ProjectPoint({NAN, 0, 100}).x, kUnprojectable);
  // Beyond the 32-bit range: no overflow, the same off-screen value.
  EXPECT_EQ(ProjectPoint({1e30f, -1e30f, 1e-30f}), off);
  // Inside the 32-bit range the low 16 bits are kept.
  EXPECT_EQ(ProjectPoint({65536.0f * 10, 0, 2880}).x, 160);
}

TEST_F(Camera, StartShadesAndNormals) {
  ComputeFaceNormals(g);
  const Vec3 outward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  for (int f = 0; f < 6; ++f) {
    Vec3 expected{};
    Vec3Scale(expected, outward[f], 192.0f * 192.0f);
    EXPECT_EQ(g.faceNormals[f], expected) << "face " << f;
  }
  ComputeFaceShades(g);
  // +x is lit most (cos -0.816 gives 6), -y and -z a little, the rest not.
  const std::array<uint8_t, 6> shades = {0, 6, 3, 0, 3, 0};
  EXPECT_EQ(g.faceShade, shades);
}

TEST_F(Camera, FrontWallsAtTheStartTable) {
  ComputeFaceNormals(g);
  // Only the -z wall has the eye outside it; the eye lies between the two
  // x walls and between the two y walls, so those are all back walls.
  for (Face f : kFaces) {
    EXPECT_EQ(FaceTowardViewer(g, f, WallReferencePoint(f)), f == kMinusZ) << "wall " << int{f};
  }
  // A point on the eye's side of the -z wall's plane lies outside it.
  EXPECT_GT(Vec3Dot(g.faceNormals[kMinusZ], Vec3{0, 0, 300}) + FacePlaneConstant(g, kMinusZ, 0),
            0.0f);
  EXPECT_LT(Vec3Dot(g.faceNormals[kMinusZ], Vec3{0, 0, 400}) + FacePlaneConstant(g, kMinusZ, 0),
            0.0f);
}

TEST_F(Camera, LatticeSpansTheCorners) {
  EXPECT_EQ(g.lattice[0], g.roomCorners[0]);
  EXPECT_EQ(g.lattice[LatticeIndex(3, 3, 3)], (Vec3{0, 0, 460}));
  EXPECT_EQ(g.latticeScreen[LatticeIndex(3, 3, 3)], (ScreenPoint{160, 93}));
  for (int n = 0; n < kLatticePoints; ++n)
    EXPECT_EQ(g.latticeScreen[n], ProjectPoint(g.lattice[n]));
}

TEST_F(Camera, PureRotationsKeepTheBoxInShape) {
  const float kHalfDiagonal = 96.0f * std::sqrt(3.0f);
  for (auto rot : {Mat4RotX, Mat4RotY, Mat4RotZ, Mat4RotY, Mat4RotX}) {
    for (int frame = 0; frame < 20; ++frame) {
      rot(g.stepRotation, 0.1f);
      BuildStepTransform(g);
      UpdateRoomView(g);
    }
  }
  for (int c = 0; c < 8; ++c) {
    Vec3 d{};
    Vec3Sub(d, g.roomCorners[c], g.roomCentre);
    EXPECT_NEAR(Vec3Length(d), kHalfDiagonal, 0.01f) << "corner " << c;
  }
  const std::pair<uint16_t, int> latticeCorners[] = {{LatticeIndex(6, 0, 0), 1},
                                                     {LatticeIndex(0, 0, 6), 3},
                                                     {LatticeIndex(0, 6, 0), 4},
                                                     {LatticeIndex(6, 6, 6), 6}};
  for (const auto& [n, c] : latticeCorners) {
    EXPECT_NEAR(g.lattice[n].x, g.roomCorners[c].x, 0.01f);
    EXPECT_NEAR(g.lattice[n].y, g.roomCorners[c].y, 0.01f);
    EXPECT_NEAR(g.lattice[n].z, g.roomCorners[c].z, 0.01f);
  }
  ComputeFaceNormals(g);
  for (int f = 0; f < 6; ++f) EXPECT_NEAR(Vec3Length(g.faceNormals[f]), 192.0f * 192.0f, 5.0f);
}

TEST_F(Camera, BallViewFollowsTheRoomOnlyWhileInside) {
  PlaceBall({16, 16, 16}, 8);
  EXPECT_EQ(g.ballView, (Vec3{16, 16, 476}));
  EXPECT_EQ(g.ballScreenRadius, 8.0f * 240 / 476);
  EXPECT_EQ(g.ballInRoom, 1);

  // A half turn about y carries the ball with the room.
  Mat4RotY(g.stepRotation, std::numbers::pi_v<float>);
  UpdateBallView(g);
  EXPECT_NEAR(g.ballView.x, -16, 1e-3);
  EXPECT_NEAR(g.ballView.z, 444, 1e-3);

  // Outside the room the axes stand still.
  PlaceBall({16, 16, 100}, 8);
  EXPECT_EQ(g.ballInRoom, 0);
  const Vec3 before = g.ballView;
  UpdateBallView(g);
  EXPECT_EQ(g.ballView, before);
}

TEST_F(Camera, OutOfViewStaysSet) {
  PlaceBall({0, 0, 0}, 8);
  EXPECT_EQ(g.ballOutOfView, 0);
  // Off the right of the screen, then back in view.
  g.ballPos = {2000, 0, 0};
  UpdateBallView(g);
  EXPECT_EQ(g.ballOutOfView, 1);
  g.ballPos = {0, 0, 0};
  UpdateBallView(g);
  EXPECT_EQ(g.ballOutOfView, 1);
}

TEST_F(Camera, BallAtOrBehindTheEyeIsOutOfViewWithoutDividingByZero) {
  for (float z : {-460.0f, -1000.0f, -460.0f + 1e-6f}) {
    g.ballOutOfView = 0;
    g.ballInRoom = 0;
    g.ballPos = {5, 5, z};
    UpdateBallView(g);
    EXPECT_EQ(g.ballOutOfView, 1) << z;
    EXPECT_TRUE(std::isfinite(g.ballScreenRadius)) << z;
  }
  g.ballPos = {5, 5, -1000};
  UpdateBallView(g);
  EXPECT_EQ(g.ballScreenRadius, 0.0f);
  EXPECT_EQ(g.ballScreenX, kUnprojectable);
}

}  // namespace
}  // namespace qrk
