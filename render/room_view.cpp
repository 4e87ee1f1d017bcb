#include "render/room_view.h"

#include "math3d/mat4.h"
#include "render/projection.h"

namespace qrk {

namespace {

constexpr float kOneSixth = 0.16666667f;

// (to - from) / 6 by the single-precision sixth.
Vec3 LatticeStep(const Vec3& from, const Vec3& to) {
  Vec3 d{};
  Vec3Sub(d, to, from);
  Vec3Scale(d, d, kOneSixth);
  return d;
}

}  // namespace

void BuildStepTransform(GameState& g) {
  Mat4Translation(g.stepTransform, g.roomCentreNeg);
  Mat4MulBy(g.stepTransform, g.stepRotation);
  Mat4 back{};
  Mat4Translation(back, g.roomCentre);
  Mat4MulBy(g.stepTransform, back);
}

void UpdateRoomView(GameState& g) {
  for (int c = 0; c < 8; ++c) {
    Mat4TransformPoint(g.roomCorners[c], g.roomCorners[c], g.stepTransform);
    g.cornerScreen[c] = ProjectPoint(g.roomCorners[c]);
  }
  const Vec3 dz = LatticeStep(g.roomCorners[0], g.roomCorners[3]);
  const Vec3 dy = LatticeStep(g.roomCorners[0], g.roomCorners[4]);
  const Vec3 dx = LatticeStep(g.roomCorners[0], g.roomCorners[1]);
  Vec3 dz7{}, dy7{}, dx7{};
  Vec3Scale(dz7, dz, 7.0f);
  Vec3Scale(dy7, dy, 7.0f);
  Vec3Scale(dx7, dx, 7.0f);

  // The walk accumulates in single precision, as the picture depends on
  // exactly these roundings.
  Vec3 p = g.roomCorners[0];
  for (int k = 0; k < 7; ++k) {
    for (int j = 0; j < 7; ++j) {
      for (int i = 0; i < 7; ++i) {
        const uint16_t n = LatticeIndex(i, j, k);
        g.lattice[n] = p;
        g.latticeScreen[n] = ProjectPoint(p);
        Vec3AddTo(p, dx);
      }
      Vec3SubFrom(p, dx7);
      Vec3AddTo(p, dy);
    }
    Vec3SubFrom(p, dy7);
    Vec3AddTo(p, dz);
  }
}

}  // namespace qrk
