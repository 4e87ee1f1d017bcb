#pragma once
// Once a tick, while not paused: the effect timers count down and the
// gradual effects (zoom, spins, shrink and grow, the end of elastic,
// sticky and open walls) take their next step.
#include "room/game_state.h"

namespace qrk {

// The growing ball grows up to this radius (and the shrunk one back to
// baseRadius).
inline constexpr int kLargestGrownRadius = 16;

void TickEffects(GameState& g);

// An effect timer still counting, or the view still zooming back: the ticks
// are not done changing the game.
bool EffectsRunning(const GameState& g);

}  // namespace qrk
