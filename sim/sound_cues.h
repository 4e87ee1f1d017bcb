#pragma once
// The three speaker cues, played synchronously from inside a step.
#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

// 400 Hz for 3 ms after a wall bounce fast enough on a bounced axis.
void PlayBounceCue(const GameState& g, Machine& machine);
// 5000 Hz for 4 ms when a block is dented or broken; the 4 ms pass also
// with the sound off.
void PlayHitCue(const GameState& g, Machine& machine);
// A rising sweep of eight 1 ms tones, 2500 to 6000 Hz, when an item is taken.
void PlayPickupCue(const GameState& g, Machine& machine);

}  // namespace qrk
