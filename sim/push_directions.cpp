#include "sim/push_directions.h"

namespace qrk {

void SetPushDirection(GameState& g, int d) {
  if (d < 0 || d > 5) return;
  const uint8_t bit = static_cast<uint8_t>(1 << d);
  if (g.pushMode == 2) {
    g.pushSet ^= bit;
  } else {
    g.pushSet = bit;
  }
}

void ApplyPushes(GameState& g) {
  const float dv = g.pushStrength / 2000.0f;
  float* axis[3] = {&g.ballVel.x, &g.ballVel.y, &g.ballVel.z};
  for (int d = 0; d < 6; ++d) {
    if (!(g.pushSet & (1 << d))) continue;
    if (d & 1) {
      *axis[d / 2] += dv;
    } else {
      *axis[d / 2] -= dv;
    }
  }
}

void ReversePushes(GameState& g) {
  if (g.pushMode == 2) {
    g.pushSet = static_cast<uint8_t>(~g.pushSet & 63);
    return;
  }
  for (int d = 0; d < 6; ++d) {
    if (g.pushSet & (1 << d)) {
      g.pushSet = static_cast<uint8_t>(1 << (d ^ 1));
      return;
    }
  }
}

}  // namespace qrk
