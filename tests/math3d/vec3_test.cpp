#include "math3d/vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qrk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct SphericalCase {
  Vec3 v;
  float yaw, pitch, radius;
};

TEST(Vec3ToSpherical, KnownDirections) {
  const SphericalCase cases[] = {
      {{0, 5, 0}, -kPi / 2, kPi / 2, 5},
      {{-1, 0, 0}, kPi, 0, 1},
      {{1, 0, -1}, -kPi / 4, 0, std::numbers::sqrt2_v<float>},
      {{-1, 0, -1}, 5 * kPi / 4, 0, std::numbers::sqrt2_v<float>},
      {{0, 0, 3}, kPi / 2, 0, 3},
      {{0, -2, 0}, -kPi / 2, -kPi / 2, 2},
  };
  for (const SphericalCase& c : cases) {
    float yaw = 99, pitch = 99, radius = 99;
    Vec3ToSpherical(c.v, yaw, pitch, radius);
    EXPECT_FLOAT_EQ(yaw, c.yaw) << c.v.x << "," << c.v.y << "," << c.v.z;
    EXPECT_FLOAT_EQ(pitch, c.pitch) << c.v.x << "," << c.v.y << "," << c.v.z;
    EXPECT_FLOAT_EQ(radius, c.radius);
  }
}

TEST(Vec3ToSpherical, ZeroVectorLeavesAnglesAlone) {
  float yaw = 1.5f, pitch = -0.5f, radius = 7;
  Vec3ToSpherical(Vec3{0, 0, 0}, yaw, pitch, radius);
  EXPECT_EQ(radius, 0.0f);
  EXPECT_EQ(yaw, 1.5f);
  EXPECT_EQ(pitch, -0.5f);
}

TEST(Vec3FromSpherical, RoundTripsEveryOctant) {
  for (int sx : {-1, 0, 1})
    for (int sy : {-1, 0, 1})
      for (int sz : {-1, 0, 1}) {
        if (!sx && !sy && !sz) continue;
        const Vec3 v{sx * 3.5f, sy * 0.25f, sz * 7.0f};
        float yaw = 0, pitch = 0, radius = 0;
        Vec3ToSpherical(v, yaw, pitch, radius);
        Vec3 back{};
        Vec3FromSpherical(back, yaw, pitch, radius);
        EXPECT_NEAR(back.x, v.x, 1e-5f);
        EXPECT_NEAR(back.y, v.y, 1e-5f);
        EXPECT_NEAR(back.z, v.z, 1e-5f);
      }
}

// Replays must match bit for bit: + - * / and square roots round to single
// precision at every step; only sine, cosine and arctangent run in double,
// their results rounded to single before use. Each case below differs in
// its last bits when the whole expression is evaluated in double instead.
TEST(Vec3Spherical, RoundsEachStepToSinglePrecision) {
  float yaw = 0, pitch = 0, radius = 0;
  Vec3ToSpherical(Vec3{0.354800016f, 0, 1.12839997f}, yaw, pitch, radius);
  EXPECT_EQ(yaw, 1.26615632f);  // atan of the single-precision quotient
  Vec3ToSpherical(Vec3{0.25f, -3.03999996f, 0.5f}, yaw, pitch, radius);
  EXPECT_EQ(radius, 3.09097075f);
  EXPECT_EQ(pitch, -1.38894057f);  // the arcsine's root and quotient in single

  Vec3 out{};
  Vec3FromSpherical(out, 0.00200000009f, -0.498600006f, 0.390000015f);
  EXPECT_EQ(out, (Vec3{0.342517942f, -0.18649663f, 0.000685036881f}));
}

TEST(Vec3, AliasedOutputs) {
  Vec3 a{1, 2, 3};
  Vec3Add(a, a, a);
  EXPECT_EQ(a, (Vec3{2, 4, 6}));
  Vec3 p{1, 0, 0};
  Vec3Cross(p, p, Vec3{0, 1, 0});
  EXPECT_EQ(p, (Vec3{0, 0, 1}));
  Vec3 q{0, 1, 0};
  const Vec3 x{1, 0, 0};
  Vec3Cross(q, x, q);
  EXPECT_EQ(q, (Vec3{0, 0, 1}));
  Vec3 s{1, -2, 4};
  Vec3Scale(s, s, 0.5f);
  EXPECT_EQ(s, (Vec3{0.5f, -1, 2}));
}

TEST(Vec3, DotLengthCosAndCombine) {
  EXPECT_EQ(Vec3Dot(Vec3{1, 2, 3}, Vec3{4, -5, 6}), 12.0f);
  EXPECT_EQ(Vec3Length(Vec3{2, 3, 6}), 7.0f);
  EXPECT_FLOAT_EQ(Vec3CosAngle(Vec3{1, 0, 0}, Vec3{-4, 2, 2}), -4.0f / std::sqrt(24.0f));
  Vec3 out{};
  Vec3Combine(out, Vec3{1, 2, 3}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{1, 0, 0});
  EXPECT_EQ(out, (Vec3{3, 1, 2}));
}

}  // namespace
}  // namespace qrk
