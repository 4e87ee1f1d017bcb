#include "playtest/play_setup.h"

#include "math3d/mat4.h"
#include "render/ball_view.h"
#include "render/room_view.h"
#include "room/cell_bytes.h"

namespace qrk {

namespace {

// One frame's geometry update with the given step rotation.
void TurnView(GameState& g, void (*rotation)(Mat4&, float)) {
  rotation(g.stepRotation, kOpeningTurn);
  BuildStepTransform(g);
  UpdateRoomView(g);
  UpdateBallView(g);
}

}  // namespace

int32_t SetUpPlay(Machine& machine, GameState& g, MouseUnit& mouse) {
  g.paused = 0;
  g.ballInRoom = 1;
  g.ballOutOfView = 0;

  g.roomCorners = StartRoomCorners;
  g.roomCentre.z = kStartRoomDistance;
  g.roomCentreNeg.z = -kStartRoomDistance;

  g.roomAxisX = {1, 0, 0};
  g.roomAxisY = {0, 1, 0};
  g.roomAxisZ = {0, 0, 1};

  TurnView(g, Mat4RotX);
  TurnView(g, Mat4RotY);
  TurnView(g, Mat4RotZ);

  g.pendingRotX = g.pendingRotY = g.pendingRotZ = 0.0f;
  g.pushSet = 0;
  g.ballVel = {0, 0, 0};

  const int32_t lastClock = machine.GetTime();

  g.figureTick = 0;
  g.figureFrame = 6;
  g.figurePose = 0;
  g.tickCount = 0;
  g.moverCode = BlockCode(kRoamingKind);

  // Every effect timer but revealTimer, which keeps its value.
  for (int32_t* timer :
       {&g.hideBlocksTimer, &g.hideBallTimer, &g.zoomTimer, &g.spinXTimer, &g.spinYTimer,
        &g.spinZTimer, &g.shrinkTimer, &g.growTimer, &g.openWallsTimer, &g.closedWallsTimer,
        &g.elasticTimer, &g.stickyTimer, &g.fastTimer, &g.slowTimer, &g.clockStopTimer,
        &g.pierceTimer, &g.reverseTimer}) {
    *timer = 0;
  }
  g.breakSameGroup = g.breakConnected = g.breakNeighbours = 0;

  if (g.mousePresent == 1) {
    SetCursorShape(mouse, PointerCursor);
    SetMouseRows(mouse, 0, 199);
    SetMousePosition(mouse, 160, 100);
  }
  return lastClock;
}

}  // namespace qrk
