/*
 * Keeps the active push directions as bits of pushSet and turns them into velocity changes; two
 * opposite directions set together cancel out.
 */
#include "sim/push_directions.h"

namespace qrk {

void SetPushDirection(GameState& g, int d) {
  if (d < 0 || d >= kFaceCount) return;
  const uint8_t bit = FaceBit(static_cast<Face>(d));
  if (g.pushMode == 2) {
    g.pushSet ^= bit;
  } else {
    g.pushSet = bit;
  }
}

void ApplyPushes(GameState& g) {
  const float dv = g.pushStrength / 2000.0f;
  float* axis[3] = {&g.ballVel.x, &g.ballVel.y, &g.ballVel.z};
  for (Face d : kFaces) {
    if (!(g.pushSet & FaceBit(d))) continue;
    if (IsPlusFace(d)) {
      *axis[FaceAxis(d)] += dv;
    } else {
      *axis[FaceAxis(d)] -= dv;
    }
  }
}

void ReversePushes(GameState& g) {
  if (g.pushMode == 2) {
    // The mask drops the bits above the faces: with six faces, 000101 becomes 111010.
    g.pushSet = static_cast<uint8_t>(~g.pushSet & ((1 << kFaceCount) - 1));
    return;
  }
  for (Face d : kFaces) {
    if (g.pushSet & FaceBit(d)) {
      // Only the first bit found counts, and the new set holds just its opposite.
      g.pushSet = FaceBit(Opposite(d));
      return;
    }
  }
}

}  // namespace qrk
