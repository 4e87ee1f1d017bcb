// The projections against the same formulas worked on the x87 in long
// double, on millions of points: inside the room, on the edges of whole
// pixels, beyond the 32-bit range, at and behind the eye.
#include "render/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "render/ball_view.h"
#include "render/panel.h"
#include "tests/support/arithmetic_inputs.h"
#include "tests/support/reference_arithmetic.h"

namespace qrk {
namespace {

// Cuts toward zero, then keeps the low 16 bits: 70000 becomes 4464. The range test is written
// negated so that a NaN, which fails both comparisons, also gives kUnprojectable.
int16_t ReferenceTruncate(long double value) {
  const long double t = std::trunc(value);
  if (!(t >= INT32_MIN && t <= INT32_MAX)) return kUnprojectable;
  return static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(t))));
}

ScreenPoint ReferenceProjectPoint(const Vec3& p) {
  if (!(p.z > 0.0f)) return {kUnprojectable, kUnprojectable};
  return {ReferenceTruncate(static_cast<long double>(p.x) / p.z * kProjectionScale * 1.2L + 160),
          ReferenceTruncate(static_cast<long double>(p.y) / p.z * kProjectionScale + 93)};
}

// Unlike the point above there is no test for z behind the eye: a negative z is divided by as it
// is, and a zero one gives an infinity or NaN that ReferenceTruncate turns into kUnprojectable.
// Corner (-96, -96, 364) is at depth 2964 and gives (-9, -7).
ScreenPoint ReferenceMiniCorner(const Vec3& p) {
  const long double z = static_cast<long double>(p.z) + 2600.0f;
  return {ReferenceTruncate(p.x / z * kProjectionScale * 1.2L),
          ReferenceTruncate(p.y / z * kProjectionScale)};
}

constexpr int kPoints = 2'000'000;

TEST(Projection, MatchesTheFloatingPointUnit) {
  if (!test::kHasX87) GTEST_SKIP() << test::kWithoutX87;
  // The fixed seed makes a failure repeatable, and ASSERT stops at the first bad point instead of
  // reporting up to two million.
  test::ViewPoints points(3);
  for (int i = 0; i < kPoints; ++i) {
    const Vec3 p = points.Next();
    ASSERT_EQ(ProjectPoint(p), ReferenceProjectPoint(p)) << p.x << " " << p.y << " " << p.z;
    const ScreenPoint mini = {ProjectCoordinate(p.x, p.z, 2600, true, 0),
                              ProjectCoordinate(p.y, p.z, 2600, false, 0)};
    ASSERT_EQ(mini, ReferenceMiniCorner(p)) << p.x << " " << p.y << " " << p.z;
  }
}

TEST(Projection, BallViewMatchesTheFloatingPointUnit) {
  if (!test::kHasX87) GTEST_SKIP() << test::kWithoutX87;
  auto g = std::make_unique<GameState>();
  // With these axes and a zero room centre the ball's room position passes into the view without a
  // turn.
  g->roomAxisX = {1, 0, 0};
  g->roomAxisY = {0, 1, 0};
  g->roomAxisZ = {0, 0, 1};
  test::ViewPoints points(11);
  std::mt19937 random(11);
  for (int i = 0; i < kPoints / 4; ++i) {
    const Vec3 p = points.Next();
    g->ballPos = p;
    g->ballRadius = static_cast<uint8_t>(random());
    g->ballInRoom = 0;
    // Outside the room this flag stays set once raised, so without the reset one hidden point
    // would spoil all later ones.
    g->ballOutOfView = 0;
    UpdateBallView(*g);
    // The view position is taken from the code under test; only the projection, radius and
    // visibility made from it are checked.
    const Vec3 v = g->ballView;
    const ScreenPoint s = ReferenceProjectPoint(v);
    const float radius =
        v.z > 0.0f ? static_cast<float>(g->ballRadius * 240 / static_cast<long double>(v.z)) : 0.0f;
    // The ball may leave the screen by twice its drawn radius before it counts as out. Radius 8 at
    // depth 460 draws as 4.17, so columns from -8.35 to 328.35 are in view; nearer than depth 248
    // it is out wherever it is.
    const long double margin = 2.0L * radius;
    const bool out = g->ballRadius + 240 > v.z || s.x < -margin || s.x > margin + 320.0L ||
                     s.y < -margin || s.y > margin + 200.0L;
    ASSERT_EQ(ScreenPoint({g->ballScreenX, g->ballScreenY}), s) << v.x << " " << v.y << " " << v.z;
    ASSERT_TRUE(test::SameValue(g->ballScreenRadius, radius)) << v.z;
    ASSERT_EQ(g->ballOutOfView, out) << v.x << " " << v.y << " " << v.z;
  }
}

}  // namespace
}  // namespace qrk
