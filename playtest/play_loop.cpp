#include "playtest/play_loop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "math3d/mat4.h"
#include "platform/keyboard_buffer.h"
#include "playtest/play_setup.h"
#include "playtest/rotations.h"
#include "render/ball_view.h"
#include "render/room_view.h"
#include "render/scene.h"
#include "room/float_bits.h"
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

// The turn of a frame with nothing pending: as Mat4RotX makes it, once.
const Mat4& NoTurn() {
  static const Mat4 turn = [] {
    Mat4 m{};
    Mat4RotX(m, 0.0f);
    return m;
  }();
  return turn;
}

bool SameCorners(const std::array<Vec3, 8>& a, const std::array<Vec3, 8>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// What ends the play-test at the end of a frame before anything else,
// known before its page is shown.
std::optional<PlayEnd> EndBeforePage(const PlayTest& play) {
  // A frame that breaks the last block and reads Esc has cleared the room.
  if (play.g.blocksLeft == 0) return PlayEnd::kCleared;
  if (play.loop.lastKey == kEscChar) return PlayEnd::kEsc;
  return std::nullopt;
}

// A page that nobody will see is not drawn; what drawing it would leave in
// the state besides the picture is kept all the same, so that the run goes
// on as if it had been (see PagesDrawn). Where the run's last page is
// wanted, a page known to be the last is drawn, and the place of an only
// item kept without drawing.
void ShowFrame(PlayTest& play) {
  GameState& g = play.g;
  PagesDrawn& pages = play.pages;
  Backend& backend = play.machine.GetBackend();
  const bool lastWanted = backend.LastPageWanted();
  const bool drawn = backend.PictureWanted() || (lastWanted && EndBeforePage(play));
  ++pages.shown;
  if (SceneDrawsItem(g)) {
    pages.lastWithItem = pages.shown;
    pages.lastItemPlaced = drawn || (lastWanted && PlaceSoleItem(g));
  }
  if (drawn) {
    pages.lastDrawn = pages.shown;
    ComposeFrame(g, play.frame);
    PresentPage(play.frame.unit);
  } else {
    KeepSceneState(g, !SameCorners(g.roomCorners, play.loop.sceneCorners));
    play.machine.PageSkipped();
  }
  play.loop.sceneCorners = g.roomCorners;
  play.events.Tell(g, {PlayEventKind::kFrameShown});
}

// A scripted run ends at its frame limit wherever the frame ends, also in
// a pause, with the state of that frame: nothing is done to make it end.
bool FrameLimitReached(PlayTest& play) { return play.machine.GetBackend().FrameLimitReached(); }

PlayEnd Ended(PlayTest& play, PlayEnd end) {
  PlayEvent e{PlayEventKind::kEnded};
  e.end = end;
  play.events.Tell(play.g, e);
  return end;
}

// Frames go on showing "PAUSED" until a key or a button; that key or
// click does nothing else, and the paused time is neither played nor
// counted.
void BeginPause(PlayTest& play) {
  GameState& g = play.g;
  g.paused = 1;
  play.events.Tell(g, {PlayEventKind::kPaused});
  ReadMouseState(play.mouse);
  play.loop.pauseX = play.mouse.mouseX;
  play.loop.pauseY = play.mouse.mouseY;
  play.loop.inPause = true;
}

// One page of the pause; what ended the play-test in it, if anything.
std::optional<PlayEnd> ShowPausePage(PlayTest& play) {
  ShowFrame(play);
  ReadMouseState(play.mouse);
  if (FrameLimitReached(play)) {
    // A button that ends the pause in this last frame, and that nothing
    // will raise, ends the run as it would in a longer one.
    const bool held = play.g.mousePresent == 1 && play.mouse.mouseButtons != 0 &&
                      !play.machine.GetBackend().InputToCome();
    return Ended(play, held ? PlayEnd::kButtonHeld : PlayEnd::kFrameLimit);
  }
  return std::nullopt;
}

bool PauseGoesOn(PlayTest& play) {
  return !play.machine.KeyPressed() && !(play.g.mousePresent == 1 && play.mouse.mouseButtons != 0);
}

std::optional<PlayEnd> EndPause(PlayTest& play) {
  GameState& g = play.g;
  // Still paused while the input is flushed, so that the tick's mouse
  // control does not take the click that ended the pause for a push.
  if (!FlushInput(play)) return Ended(play, PlayEnd::kButtonHeld);
  g.paused = 0;
  play.loop.inPause = false;
  SetMousePosition(play.mouse, play.loop.pauseX, play.loop.pauseY);
  play.loop.lastClock = ReadClock(play.machine);
  play.events.Tell(g, {PlayEventKind::kResumed});
  return std::nullopt;
}

// A key read in the frame other than a special key; true when it began a
// pause.
bool HandleCharacter(PlayTest& play, uint8_t key) {
  GameState& g = play.g;
  if (key >= '1' && key <= '6') {
    const Face d = static_cast<Face>(key - '1');
    SetPushDirection(g, g.reverseTimer != 0 ? Opposite(d) : d);
  } else if (key == 'p' || key == 'P') {
    BeginPause(play);
    return true;
  }
  return false;
}

// Reads every waiting key, from the start of the frame or from the end of
// a pause; true when a key began a pause, whose first page is next.
bool ReadKeys(PlayTest& play) {
  Machine& machine = play.machine;
  while (machine.KeyPressed()) {
    const uint8_t key = machine.ReadKey();
    play.loop.lastKey = key;
    if (key == 0) {
      HandleSpecialKey(play.g, static_cast<ScanCode>(machine.ReadKey()));
    } else if (HandleCharacter(play, key)) {
      return true;
    }
    play.events.Report(play.g);
  }
  return false;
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

// A turn by nothing leaves the room's view as it stands: the identity's
// ones and zeros change no coordinate that is not itself zero. Only the
// zoom of the timer tick moves the corners besides a turn, and then the
// lattice is built anew.
bool ViewUnchanged(const GameState& g, const PlayLoopState& loop) {
  if (!(g.stepRotation == Mat4Identity)) return false;
  for (const Vec3& c : g.roomCorners) {
    if (c.x == 0 || c.y == 0 || c.z == 0) return false;
  }
  return SameCorners(g.roomCorners, loop.viewCorners);
}

void UpdateView(PlayTest& play) {
  GameState& g = play.g;
  BuildStepTransform(g);
  if (ViewUnchanged(g, play.loop)) return;
  UpdateRoomView(g);
  play.loop.viewCorners = g.roomCorners;
}

// What ends the play-test at the end of a frame, if anything. A spent
// script leaves nothing that could change the outcome once the ball is lost
// for good, at rest with no key, click or push left to move it, or going
// through the same states again and again.
std::optional<PlayEnd> FrameEnd(PlayTest& play) {
  const GameState& g = play.g;
  if (const std::optional<PlayEnd> end = EndBeforePage(play)) return end;
  Backend& backend = play.machine.GetBackend();
  if (!backend.InputToCome() && !backend.PicturesToCome() &&
      !play.machine.Keyboard().KeyWaiting()) {
    if (BallLostForGood(g)) return PlayEnd::kBallLost;
    const bool stillMouse = !play.machine.Mouse().ReleasesWaiting();
    if (BallAtRest(g) && stillMouse) return PlayEnd::kBallAtRest;
    if (!stillMouse) {
      Disarm(play.loop.repeat);
    } else if (GameRepeats(play.loop.repeat, g)) {
      return PlayEnd::kRepeating;
    }
  } else {
    Disarm(play.loop.repeat);
  }
  if (FrameLimitReached(play)) return PlayEnd::kFrameLimit;
  return std::nullopt;
}

// Advances elapsedTime by the hundredths since the last frame and runs one
// step for each of them.
void RunSteps(PlayTest& play) {
  GameState& g = play.g;
  const int32_t previous = play.loop.lastClock;
  play.loop.lastClock = ReadClock(play.machine);
  int32_t delta = play.loop.lastClock - previous;
  if (delta < 0) delta += kHundredthsPerDay;  // past midnight
  if (g.clockStopTimer == 0) g.elapsedTime += delta;
  const int16_t steps = static_cast<int16_t>(delta & 0xFFFF);
  for (int16_t i = 0; i < steps; ++i) {
    StepBall(g, play.machine);
    play.events.Report(g);
  }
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

bool TurnsTheRoom(ScanCode scan) {
  return scan == ScanCode::kIns ||
         std::any_of(std::begin(kRotationKeys), std::end(kRotationKeys),
                     [scan](const RotationKey& k) { return k.scan == scan; });
}

void ApplyPendingRotation(GameState& g) {
  const float a = std::fabs(g.pendingRotX), b = std::fabs(g.pendingRotY),
              c = std::fabs(g.pendingRotZ);
  // Ticks run only at safe points, so taking and clearing the value cannot
  // lose an increment the tick adds.
  if (!(b > a) && !(c > a)) {
    if (FloatBits(g.pendingRotX) == 0) {
      g.stepRotation = NoTurn();
    } else {
      Mat4RotX(g.stepRotation, g.pendingRotX);
    }
    g.pendingRotX = 0;
  } else if (!(a > b) && !(c > b)) {
    Mat4RotY(g.stepRotation, g.pendingRotY);
    g.pendingRotY = 0;
  } else {
    Mat4RotZ(g.stepRotation, g.pendingRotZ);
    g.pendingRotZ = 0;
  }
}

void StartPlayLoop(PlayTest& play) {
  GameState& g = play.g;
  play.loop = PlayLoopState{};
  play.loop.lastClock = SetUpPlay(play.machine, g, play.mouse);
  play.loop.viewCorners = g.roomCorners;
  play.events.Start(g);
  play.machine.GetBackend().PlayStarted();
}

std::optional<PlayEnd> PlayFrame(PlayTest& play) {
  GameState& g = play.g;
  PlayLoopState& loop = play.loop;
  if (loop.inPause) {
    if (PauseGoesOn(play)) return ShowPausePage(play);
    if (const std::optional<PlayEnd> end = EndPause(play)) return end;
    play.events.Report(g);
  } else {
    g.stepRotation = Mat4Identity;
    g.keyArrow = 0;
    loop.lastKey = 0;
  }
  if (ReadKeys(play)) return ShowPausePage(play);
  TurnView(play);
  UpdateView(play);
  RunSteps(play);
  UpdateBallView(g);
  ShowFrame(play);
  if (const std::optional<PlayEnd> end = FrameEnd(play)) return Ended(play, *end);
  return std::nullopt;
}

}  // namespace qrk
