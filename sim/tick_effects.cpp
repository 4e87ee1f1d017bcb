#include "sim/tick_effects.h"

#include <cmath>

#include "room/room_geometry.h"

namespace qrk {

namespace {

constexpr float kZoomStep = 7.0f;
constexpr double kSpinStep = 0.1;  // the same increment as a rotation key
constexpr int kSmallestRadius = 1;

void CountDown(int32_t& timer) {
  if (timer > 0) --timer;
}

// No wall plane within s of the ball's centre (blocks do not count).
bool ClearOfWalls(const GameState& g, int s) {
  const float radius = static_cast<float>(s);
  for (float p : {g.ballPos.x, g.ballPos.y, g.ballPos.z}) {
    // The distance counts on both sides of a plane, so a ball wholly outside the room is clear
    // too.
    if (!(std::fabs(p + kRoomHalfSize) > radius && std::fabs(p - kRoomHalfSize) > radius)) {
      return false;
    }
  }
  return true;
}

void Zoom(GameState& g) {
  // With the timer at 0 the room still comes back until it reaches the start distance: 200 ticks
  // out from there need 200 ticks back.
  if (g.zoomTimer <= 0 && !(g.roomCentre.z > kStartRoomDistance)) return;
  float d = -kZoomStep;
  if (g.zoomTimer > 0) {
    d = kZoomStep;
    --g.zoomTimer;
  }
  g.roomCentre.z += d;
  g.roomCentreNeg.z = -g.roomCentre.z;
  // Centre, corners and ball view shift by the same amount, or the ball would drift against the
  // room.
  for (Vec3& corner : g.roomCorners) corner.z += d;
  g.ballView.z += d;
}

void Spin(int32_t& timer, float& pendingRotation) {
  if (timer <= 0) return;
  pendingRotation = static_cast<float>(pendingRotation + kSpinStep);
  --timer;
}

void Shrink(GameState& g) {
  if (g.shrinkTimer > 1) {
    if (g.ballRadius > kSmallestRadius) --g.ballRadius;
    --g.shrinkTimer;
  }
  // Tested again rather than in an else, so the tick that brings the timer from 2 to 1 already
  // takes the first step back.
  if (g.shrinkTimer != 1) return;
  if (g.ballRadius < g.baseRadius) {
    // Near a wall the ball waits at its present size, and the timer stays at 1 until there is
    // space.
    if (ClearOfWalls(g, g.ballRadius + 1)) ++g.ballRadius;
  } else {
    g.shrinkTimer = 0;
  }
}

void Grow(GameState& g) {
  if (g.growTimer > 1) {
    if (g.ballRadius < kLargestGrownRadius && ClearOfWalls(g, g.ballRadius + 1)) ++g.ballRadius;
    --g.growTimer;
  }
  if (g.growTimer != 1) return;
  if (g.ballRadius > g.baseRadius) {
    // Getting smaller needs no wall check, unlike growing.
    --g.ballRadius;
  } else {
    g.growTimer = 0;
  }
}

// The walls stay open until the ball is clear of every wall plane.
void OpenWalls(GameState& g) {
  if (g.openWallsTimer > 1) --g.openWallsTimer;
  if (g.openWallsTimer == 1 && ClearOfWalls(g, g.ballRadius)) g.openWallsTimer = 0;
}

// Elastic and sticky end at 1, giving back the bounce factor put aside.
void RestoreBounceAtEnd(GameState& g, int32_t& timer) {
  if (timer > 1) --timer;
  if (timer != 1) return;
  g.bounceFactor = g.savedBounceFactor;
  timer = 0;
}

}  // namespace

bool EffectsRunning(const GameState& g) {
  const int32_t timers[] = {g.hideBlocksTimer, g.hideBallTimer,    g.zoomTimer,      g.spinXTimer,
                            g.spinYTimer,      g.spinZTimer,       g.shrinkTimer,    g.growTimer,
                            g.openWallsTimer,  g.closedWallsTimer, g.elasticTimer,   g.stickyTimer,
                            g.fastTimer,       g.slowTimer,        g.clockStopTimer, g.pierceTimer,
                            g.reverseTimer,    g.revealTimer};
  for (int32_t timer : timers) {
    if (timer != 0) return true;
  }
  return false;
}

void TickEffects(GameState& g) {
  CountDown(g.hideBlocksTimer);
  CountDown(g.hideBallTimer);
  Zoom(g);
  Spin(g.spinXTimer, g.pendingRotX);
  Shrink(g);
  Spin(g.spinYTimer, g.pendingRotY);
  Spin(g.spinZTimer, g.pendingRotZ);
  OpenWalls(g);
  RestoreBounceAtEnd(g, g.elasticTimer);
  CountDown(g.fastTimer);
  CountDown(g.slowTimer);
  CountDown(g.clockStopTimer);
  CountDown(g.closedWallsTimer);
  RestoreBounceAtEnd(g, g.stickyTimer);
  Grow(g);
  CountDown(g.pierceTimer);
  CountDown(g.reverseTimer);
  CountDown(g.revealTimer);
}

}  // namespace qrk
