#include "playtest/play_loop.h"

#include <cmath>
#include <optional>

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
  play.events.Tell(play.g, {PlayEventKind::kFrameShown});
}

// A scripted run ends at its frame limit wherever the frame ends, also in
// a pause, with the state of that frame: nothing is done to make it end.
bool FrameLimitReached(PlayTest& play) { return play.machine.GetBackend().FrameLimitReached(); }

// Frames go on showing "PAUSED" until a key or a button; that key or
// click does nothing else, and the paused time is neither played nor
// counted. Returns what ended the play-test during the pause, if anything.
std::optional<PlayEnd> Pause(Loop& loop) {
  PlayTest& play = loop.play;
  GameState& g = play.g;
  g.paused = 1;
  play.events.Tell(g, {PlayEventKind::kPaused});
  ReadMouseState(play.mouse);
  const int16_t savedX = play.mouse.mouseX, savedY = play.mouse.mouseY;
  do {
    ShowFrame(play);
    ReadMouseState(play.mouse);
    if (FrameLimitReached(play)) {
      // A button that ends the pause in this last frame, and that nothing
      // will raise, ends the run as it would in a longer one.
      const bool held = g.mousePresent == 1 && play.mouse.mouseButtons != 0 &&
                        !play.machine.GetBackend().InputToCome();
      return held ? PlayEnd::kButtonHeld : PlayEnd::kFrameLimit;
    }
  } while (!play.machine.KeyPressed() && !(g.mousePresent == 1 && play.mouse.mouseButtons != 0));
  // Still paused while the input is flushed, so that the tick's mouse
  // control does not take the click that ended the pause for a push.
  if (!FlushInput(play)) return PlayEnd::kButtonHeld;
  g.paused = 0;
  SetMousePosition(play.mouse, savedX, savedY);
  loop.lastClock = ReadClock(play.machine);
  play.events.Tell(g, {PlayEventKind::kResumed});
  return std::nullopt;
}

std::optional<PlayEnd> HandleCharacter(Loop& loop, uint8_t key) {
  GameState& g = loop.play.g;
  if (key >= '1' && key <= '6') {
    const Face d = static_cast<Face>(key - '1');
    SetPushDirection(g, g.reverseTimer != 0 ? Opposite(d) : d);
  } else if (key == 'p' || key == 'P') {
    return Pause(loop);
  }
  return std::nullopt;
}

struct FrameKeys {
  uint8_t lastKey = 0;         // 0 when there was none, or when it was a special key
  std::optional<PlayEnd> end;  // the play-test ended in a pause
};

// Reads every waiting key.
FrameKeys ReadKeys(Loop& loop) {
  Machine& machine = loop.play.machine;
  FrameKeys keys;
  while (machine.KeyPressed()) {
    keys.lastKey = machine.ReadKey();
    if (keys.lastKey == 0) {
      HandleSpecialKey(loop.play.g, static_cast<ScanCode>(machine.ReadKey()));
    } else {
      keys.end = HandleCharacter(loop, keys.lastKey);
      if (keys.end) return keys;
    }
    loop.play.events.Report(loop.play.g);
  }
  return keys;
}

// The frame's rotation, told as the turn it makes.
void TurnView(PlayTest& play) {
  GameState& g = play.g;
  float* const pending[3] = {&g.pendingRotX, &g.pendingRotY, &g.pendingRotZ};
  const float before[3] = {*pending[0], *pending[1], *pending[2]};
  ApplyPendingRotation(g);
  if (!play.events.Listening()) return;
  for (int axis = 0; axis < 3; ++axis) {
    if (before[axis] != 0 && *pending[axis] == 0) {
      PlayEvent e{PlayEventKind::kTurned};
      e.axis = axis;
      e.angle = before[axis];
      play.events.Tell(g, e);
    }
  }
}

// What ends the play-test at the end of a frame, if anything. A spent
// script leaves nothing that could change the outcome once the ball is lost
// for good, or at rest with no key, click or push left to move it.
std::optional<PlayEnd> FrameEnd(PlayTest& play, uint8_t lastKey) {
  const GameState& g = play.g;
  // A frame that breaks the last block and reads Esc has cleared the room.
  if (g.blocksLeft == 0) return PlayEnd::kCleared;
  if (lastKey == kEscChar) return PlayEnd::kEsc;
  Backend& backend = play.machine.GetBackend();
  if (!backend.InputToCome() && !backend.PicturesToCome() &&
      !play.machine.Keyboard().KeyWaiting()) {
    if (BallLostForGood(g)) return PlayEnd::kBallLost;
    if (BallAtRest(g) && !play.machine.Mouse().ReleasesWaiting()) return PlayEnd::kBallAtRest;
  }
  if (FrameLimitReached(play)) return PlayEnd::kFrameLimit;
  return std::nullopt;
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
  for (int16_t i = 0; i < steps; ++i) {
    StepBall(g, loop.play.machine);
    loop.play.events.Report(g);
  }
}

PlayEnd Ended(PlayTest& play, PlayEnd end) {
  PlayEvent e{PlayEventKind::kEnded};
  e.end = end;
  play.events.Tell(play.g, e);
  return end;
}

}  // namespace

int32_t ReadClock(Machine& machine) { return machine.GetTime(); }

bool FlushInput(PlayTest& play) {
  if (play.g.mousePresent == 1) {
    MouseUnit& mouse = play.mouse;
    for (ReadMouseState(mouse); mouse.mouseButtons != 0; ReadMouseState(mouse)) {
      if (!play.machine.GetBackend().InputToCome()) return false;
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
  return true;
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

PlayEnd PlayLoop(PlayTest& play) {
  GameState& g = play.g;
  Loop loop{play, SetUpPlay(play.machine, g, play.mouse)};
  play.events.Start(g);
  play.machine.GetBackend().PlayStarted();
  for (;;) {
    g.stepRotation = Mat4Identity;
    g.keyArrow = 0;
    const FrameKeys keys = ReadKeys(loop);
    if (keys.end) return Ended(play, *keys.end);
    TurnView(play);
    BuildStepTransform(g);
    UpdateRoomView(g);
    RunSteps(loop);
    UpdateBallView(g);
    ShowFrame(play);
    if (const std::optional<PlayEnd> end = FrameEnd(play, keys.lastKey)) return Ended(play, *end);
  }
}

}  // namespace qrk
