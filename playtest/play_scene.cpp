/*
 * Builds what a play-test's frames are drawn with and brings the view to a given frame without a
 * window or passing time. ReadyFirstFrame fixes the order: the display unit starts before the draw
 * page becomes its target, the generator is seeded before the backdrop draws on it, and the play
 * set-up comes before the first view. Later frames go through the same ViewFrame path.
 */
#include "playtest/play_scene.h"

#include "display/backdrop.h"
#include "math3d/mat4.h"
#include "playtest/play_loop.h"
#include "playtest/play_setup.h"
#include "render/ball_view.h"
#include "render/room_view.h"

namespace qrk {

namespace {

// A frame's view when no time passes: its keys (none or one special key),
// its rotation, the room and the ball placed.
void ViewFrame(GameState& g, ScanCode key) {
  // UpdateBallView turns the room axes by stepRotation, so a turn left from the previous frame
  // must not carry over into this one.
  g.stepRotation = Mat4Identity;
  g.keyArrow = 0;
  HandleSpecialKey(g, key);
  ApplyPendingRotation(g);
  BuildStepTransform(g);
  UpdateRoomView(g);
  UpdateBallView(g);
}

}  // namespace

void ReleasePlayMemory(PlayMemory& memory) {
  FreeAligned(memory.drawPage);
  FreeAligned(memory.backdropPage);
  FreeSpriteBanks(memory.banks);
}

void ReadyDrawPage(Machine& machine, PlayScene& scene) {
  AllocAligned(scene.memory.drawPage, kMaxAlignedBlock);
  SetDrawTarget(scene.unit, scene.memory.drawPage.data());
  StartMouseUnit(scene.mouse, machine);
}

void ReadyBackdrop(PlayScene& scene, GameState& g) {
  BuildBackdrop(scene.unit, scene.memory.banks, scene.memory.backdropPage,
                scene.memory.drawPage.data());
  g.elapsedTime = 0;
}

void ReadyFirstFrame(Machine& machine, GameState& g, PlayScene& scene, uint64_t seed) {
  StartDisplayUnit(scene.unit, machine);
  ReadyDrawPage(machine, scene);
  // Cleared ahead of SetUpPlay, which then leaves the mouse unit alone.
  g.mousePresent = 0;
  machine.SeedRandom(seed);
  ReadyBackdrop(scene, g);
  SetUpPlay(machine, g, scene.mouse);
  ViewFrame(g, ScanCode::kNone);  // no key read
}

void ReadyFramesAfter(GameState& g, std::span<const ScanCode> keys) {
  for (ScanCode key : keys) ViewFrame(g, key);
}

void ComposeScene(GameState& g, PlayScene& scene) { ComposeFrame(g, scene.Frame()); }

}  // namespace qrk
