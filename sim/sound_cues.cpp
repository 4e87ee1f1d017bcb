/*
 * Plays short tones as a blocking sequence of speaker on, delay and off, so a step lasts longer by
 * its cue.
 */
#include "sim/sound_cues.h"

#include <cmath>

namespace qrk {

namespace {

constexpr float kAudibleSpeed = 0.04f;

bool BouncedFastEnough(const GameState& g) {
  const float speed[3] = {g.ballVel.x, g.ballVel.y, g.ballVel.z};
  for (int axis = 0; axis < 3; ++axis) {
    // Two neighbouring bits belong to an axis, so the mask for axis 1 is binary 1100. StepBall has
    // already applied bounceFactor to this speed, which makes sticky bounces all but silent.
    if ((g.bounceFaces & (3 << (2 * axis))) && std::fabs(speed[axis]) > kAudibleSpeed) return true;
  }
  return false;
}

}  // namespace

void PlayBounceCue(const GameState& g, Machine& machine) {
  if (!g.soundOn || !BouncedFastEnough(g)) return;
  machine.SpeakerOn(400);
  machine.Delay(3);
  machine.SpeakerOff();
}

void PlayHitCue(const GameState& g, Machine& machine) {
  if (g.soundOn) machine.SpeakerOn(5000);
  machine.Delay(4);
  machine.SpeakerOff();
}

void PlayPickupCue(const GameState& g, Machine& machine) {
  if (!g.soundOn) return;
  for (uint32_t i = 1; i <= 8; ++i) {
    machine.SpeakerOn(2000 + 500 * i);
    machine.Delay(1);
  }
  machine.SpeakerOff();
}

}  // namespace qrk
