#include "playtest/play_loop.h"

#include <cmath>

#include "math3d/mat4.h"
#include "platform/keyboard_buffer.h"
#include "playtest/play_setup.h"
#include "playtest/rotations.h"
#include "render/ball_view.h"
#include "render/room_view.h"
#include "sim/push_directions.h"
#include "sim/step_ball.h"

namespace qrk {

namespace {

// A rotation key: the pending rotation it changes by 0.1 radian, the sign
// of the change, and the rotation code shown; while reverseTimer runs the
// change is mirrored and the other code shown.
struct RotationKey {
  ScanCode scan;
  float GameState::*pending;
  int8_t sign;
  uint8_t code;
  uint8_t reversedCode;
};

constexpr RotationKey kRotationKeys[] = {
    {ScanCode::kUp, &GameState::pendingRotX, -1, 3, 4},
    {ScanCode::kDown, &GameState::pendingRotX, +1, 4, 3},
    {ScanCode::kLeft, &GameState::pendingRotY, -1, 2, 1},
    {ScanCode::kRight, &GameState::pendingRotY, +1, 1, 2},
    {ScanCode::kHome, &GameState::pendingRotZ, -1, 5, 6},
    {ScanCode::kPgDn, &GameState::pendingRotZ, +1, 6, 5},
};

struct Loop {
  PlayTest& play;
  int32_t lastClock;
};

void ShowFrame(PlayTest& play) {
  ComposeFrame(play.g, play.frame);
  PresentPage(play.frame.unit);
}

// Frames go on showing "PAUSED" until a key or a button; that key or
// click does nothing else, and the paused time is neither played nor
// counted.
void Pause(Loop& loop) {
  PlayTest& play = loop.play;
  GameState& g = play.g;
  g.paused = 1;
  ReadMouseState(play.mouse);
  const int16_t savedX = play.mouse.mouseX, savedY = play.mouse.mouseY;
  do {
    ShowFrame(play);
    ReadMouseState(play.mouse);
  } while (!play.machine.KeyPressed() && !(g.mousePresent == 1 && play.mouse.mouseButtons != 0));
  // Still paused while the input is flushed, so that the tick's mouse
  // control does not take the click that ended the pause for a push.
  FlushInput(play);
  g.paused = 0;
  SetMousePosition(play.mouse, savedX, savedY);
  loop.lastClock = ReadClock(play.machine);
}

void HandleCharacter(Loop& loop, uint8_t key) {
  GameState& g = loop.play.g;
  if (key >= '1' && key <= '6') {
    const Face d = static_cast<Face>(key - '1');
    SetPushDirection(g, g.reverseTimer != 0 ? Opposite(d) : d);
  } else if (key == 'p' || key == 'P') {
    Pause(loop);
  }
}

// Reads every waiting key; returns the last one read in the frame (0 when
// there was none, or when it was a special key).
uint8_t ReadKeys(Loop& loop) {
  Machine& machine = loop.play.machine;
  uint8_t lastKey = 0;
  while (machine.KeyPressed()) {
    lastKey = machine.ReadKey();
    if (lastKey == 0) {
      HandleSpecialKey(loop.play.g, static_cast<ScanCode>(machine.ReadKey()));
    } else {
      HandleCharacter(loop, lastKey);
    }
  }
  return lastKey;
}

// Advances elapsedTime by the hundredths since the last frame and runs one
// step for each of them.
void RunSteps(Loop& loop) {
  GameState& g = loop.play.g;
  const int32_t previous = loop.lastClock;
  loop.lastClock = ReadClock(loop.play.machine);
  int32_t delta = loop.lastClock - previous;
  if (delta < 0) delta += kHundredthsPerDay;  // past midnight
  if (g.clockStopTimer == 0) g.elapsedTime += delta;
  const int16_t steps = static_cast<int16_t>(delta & 0xFFFF);
  for (int16_t i = 0; i < steps; ++i) StepBall(g, loop.play.machine);
}

}  // namespace

int32_t ReadClock(Machine& machine) { return machine.GetTime(); }

void FlushInput(PlayTest& play) {
  if (play.g.mousePresent == 1) {
    MouseUnit& mouse = play.mouse;
    for (ReadMouseState(mouse); mouse.mouseButtons != 0; ReadMouseState(mouse)) {
      play.machine.Idle();
    }
    // Reading the counts clears them: the presses and releases so far are
    // forgotten, and the next tick sees no click.
    uint16_t status = 0, count = 0;
    int16_t x = 0, y = 0;
    for (int button = 0; button < 2; ++button) {
      ReadMousePresses(mouse, button, status, count, x, y);
      ReadMouseReleases(mouse, button, status, count, x, y);
    }
  }
  while (play.machine.KeyPressed()) play.machine.ReadKey();
}

void HandleSpecialKey(GameState& g, ScanCode scan) {
  if (scan == ScanCode::kIns) {
    AddRotation(g.pendingRotY, kHalfTurn);
    return;
  }
  const bool reversed = g.reverseTimer != 0;
  for (const RotationKey& k : kRotationKeys) {
    if (k.scan != scan) continue;
    AddRotation(g.*k.pending, (reversed ? -k.sign : k.sign) * kRotationStep);
    g.keyArrow = reversed ? k.reversedCode : k.code;
  }
}

void ApplyPendingRotation(GameState& g) {
  const float a = std::fabs(g.pendingRotX), b = std::fabs(g.pendingRotY),
              c = std::fabs(g.pendingRotZ);
  // Ticks run only at safe points, so taking and clearing the value cannot
  // lose an increment the tick adds.
  if (!(b > a) && !(c > a)) {
    Mat4RotX(g.stepRotation, g.pendingRotX);
    g.pendingRotX = 0;
  } else if (!(a > b) && !(c > b)) {
    Mat4RotY(g.stepRotation, g.pendingRotY);
    g.pendingRotY = 0;
  } else {
    Mat4RotZ(g.stepRotation, g.pendingRotZ);
    g.pendingRotZ = 0;
  }
}

void PlayLoop(PlayTest& play) {
  GameState& g = play.g;
  Loop loop{play, SetUpPlay(play.machine, g, play.mouse)};
  play.machine.GetBackend().PlayStarted();
  for (;;) {
    g.stepRotation = Mat4Identity;
    g.keyArrow = 0;
    const uint8_t lastKey = ReadKeys(loop);
    ApplyPendingRotation(g);
    BuildStepTransform(g);
    UpdateRoomView(g);
    RunSteps(loop);
    UpdateBallView(g);
    ShowFrame(play);
    if (lastKey == kEscChar || g.blocksLeft == 0) return;
  }
}

}  // namespace qrk
