#include "playtest/mouse_tick.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/reference_arithmetic.h"

namespace qrk {
namespace {

TEST(PointInQuad, EdgesEndingOnTheRowCrossItEdgesAlongItDoNot) {
  // A diamond and an axis-aligned square, both counter-clockwise on screen.
  const ScreenPoint diamond[4] = {{5, 0}, {0, 5}, {5, 10}, {10, 5}};
  const ScreenPoint square[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  struct Case {
    const ScreenPoint* quad;
    int16_t x, y;
    bool inside;
  };
  const Case cases[] = {
      {diamond, 5, 5, true},
      {diamond, 1, 5, true},   // on the row of two vertices
      {diamond, 0, 5, false},  // on the left vertex itself
      {diamond, 9, 5, true},
      {diamond, 10, 5, true},  // the right vertex: an edge met at the
                               // pointer counts as right
      {diamond, 5, 0, false},  // both edges at the top vertex meet the row at the pointer
      {diamond, 2, 2, false},
      {diamond, 5, 11, false},
      {square, 5, 5, true},
      {square, 5, 0, true},  // the side edges end on the top row; the top edge lies along it
      {square, 5, 10, true},
      {square, 1, 9, true},
      {square, 0, 5, false},
      {square, 11, 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointInQuad(c.quad[0], c.quad[1], c.quad[2], c.quad[3], c.x, c.y), c.inside)
        << c.x << "," << c.y;
  }
}

// The crossing test with its crossing column worked on the x87 in long
// double, on random quadrilaterals as large as turned rooms project.
bool ReferencePointInQuad(const ScreenPoint (&corners)[4], int16_t px, int16_t py) {
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  bool leftCrossing = false, rightCrossing = false;
  for (int i = 0; i < 4; ++i) {
    const ScreenPoint p = corners[i], q = corners[(i + 1) % 4];
    if (sign(py - q.y) == sign(py - p.y)) continue;
    const long double xe = static_cast<long double>(q.x - p.x) / (q.y - p.y) * (py - p.y) + p.x;
    (px > xe ? leftCrossing : rightCrossing) = true;
  }
  return leftCrossing && rightCrossing;
}

TEST(PointInQuad, MatchesTheFloatingPointUnit) {
  if (!test::kHasX87) GTEST_SKIP() << test::kWithoutX87;
  std::mt19937 random(9);
  auto coordinate = [&](int range) {
    return static_cast<int16_t>(static_cast<int>(random() % (2 * range + 1)) - range);
  };
  for (int i = 0; i < 1'000'000; ++i) {
    const int range = i % 2 ? 40 : 600;
    ScreenPoint q[4];
    for (ScreenPoint& c : q) c = {coordinate(range), coordinate(range)};
    const int16_t px = coordinate(range), py = coordinate(range);
    ASSERT_EQ(PointInQuad(q[0], q[1], q[2], q[3], px, py), ReferencePointInQuad(q, px, py)) << i;
  }
}

TEST(MouseRectangles, TheOverlappingArrowsTurnBothWays) {
  // (76, 185) lies in arrow rectangles 6 and 7: -0.1 then +0.1 about z.
  int hits = 0;
  uint8_t lastCode = 0;
  for (const RotationArrow& a : kRotationArrows) {
    if (a.area.Contains(76, 185)) {
      ++hits;
      lastCode = a.code;
    }
  }
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(lastCode, 6);
}

}  // namespace
}  // namespace qrk
