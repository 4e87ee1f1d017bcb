/*
 * Tests the 4x4 matrices by what they do to points. The convention is that of row vectors:
 * Mat4MulBy(m, r) replaces m with m times r, so the transform multiplied in last is applied last.
 * Rotations are checked within a tolerance, while identity, translation and summation order must
 * be exact.
 */
#include "math3d/mat4.h"

#include <gtest/gtest.h>

#include <numbers>

namespace qrk {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// The float nearest pi/2 is not pi/2 itself, so its cosine is about -4e-8 instead of 0.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-6f);
  EXPECT_NEAR(a.y, b.y, 1e-6f);
  EXPECT_NEAR(a.z, b.z, 1e-6f);
}

TEST(Mat4, RotationsOfZeroAreTheIdentity) {
  for (auto rot : {Mat4RotX, Mat4RotY, Mat4RotZ}) {
    Mat4 m{};
    rot(m, 0.0f);
    EXPECT_EQ(m, Mat4Identity);
  }
}

TEST(Mat4, QuarterTurnsMapAxes) {
  struct Case {
    void (*rot)(Mat4&, float);
    Vec3 in, out;
  };
  // The Y rotation takes x to z, against the cyclic order x, y, z that the other two follow.
  const Case cases[] = {{Mat4RotY, {1, 0, 0}, {0, 0, 1}},
                        {Mat4RotZ, {1, 0, 0}, {0, 1, 0}},
                        {Mat4RotX, {0, 1, 0}, {0, 0, 1}}};
  for (const Case& c : cases) {
    Mat4 m{};
    c.rot(m, kHalfPi);
    Vec3 p{};
    Mat4TransformPoint(p, c.in, m);
    ExpectNear(p, c.out);
  }
}

TEST(Mat4, TranslationAddsAndColumnThreeIsIgnored) {
  Mat4 t{};
  Mat4Translation(t, Vec3{1, -2, 3});
  t.at(0, 3) = 55;
  t.at(3, 3) = -9;
  Vec3 p{10, 20, 30};
  // Source and destination are the same vector, so no coordinate may be overwritten while it is
  // still needed.
  Mat4TransformPoint(p, p, t);
  EXPECT_EQ(p, (Vec3{11, 18, 33}));
}

TEST(Mat4, MulByComposesTranslationRotationTranslation) {
  // The camera's step transform: a point turns about the centre (0, 0, 460).
  Mat4 m{}, r{}, back{};
  Mat4Translation(m, Vec3{0, 0, -460});
  Mat4RotY(r, kHalfPi);
  Mat4MulBy(m, r);
  Mat4Translation(back, Vec3{0, 0, 460});
  Mat4MulBy(m, back);
  Vec3 p{};
  // The point moves to (96, 0, 0), turns to (0, 0, 96) and moves back to z = 96 + 460 = 556.
  Mat4TransformPoint(p, Vec3{96, 0, 460}, m);
  EXPECT_NEAR(p.x, 0, 1e-4f);
  EXPECT_NEAR(p.z, 556, 1e-4f);
}

TEST(Mat4, MulBySumsProductsInOrder) {
  // 1e8 + 1 - 1e8 in single precision depends on the order of the sums.
  Mat4 a = Mat4Identity, b = Mat4Identity;
  a.at(0, 0) = 1e8f;
  a.at(0, 1) = 1;
  a.at(0, 2) = -1e8f;
  b.at(1, 0) = 1;
  b.at(2, 0) = 1;
  Mat4MulBy(a, b);
  // Floats near 1e8 are 8 apart, so 1e8 + 1 stays 1e8 and the sum is 0. Adding the large terms
  // first, or summing in double, would give 1.
  const float expected = (1e8f * 1.0f + 1.0f * 1.0f) + -1e8f * 1.0f + 0.0f;
  EXPECT_EQ(a.at(0, 0), expected);
}

}  // namespace
}  // namespace qrk
