#pragma once
// Push directions 0 to 5 (-x, +x, -y, +y, -z, +z); direction d is bit d of
// pushSet and the opposite of d is d ^ 1.
#include "room/game_state.h"

namespace qrk {

// The keys and the mouse choose a direction: one at a time (pushMode 1) or
// toggled in a set (pushMode 2). Other values of d are ignored.
void SetPushDirection(GameState& g, int d);

// Every active direction changes its axis's velocity by pushStrength / 2000.
void ApplyPushes(GameState& g);

// Item 29: the active direction turns round (pushMode 1), or the set
// becomes its complement (pushMode 2).
void ReversePushes(GameState& g);

}  // namespace qrk
