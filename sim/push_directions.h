#pragma once
// Push directions: the faces of room/room_geometry.h, direction d being
// bit d of pushSet.
#include "room/game_state.h"
#include "room/room_geometry.h"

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
