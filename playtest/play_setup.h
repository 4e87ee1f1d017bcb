#pragma once
// The play loop's set-up before its first frame: the play state's start
// values, the view turned slightly about all three axes, and the mouse.
#include <cstdint>

#include "mouse/mouse.h"
#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

// Each opening turn: 0.1 radian about x, then y, then z.
inline constexpr float kOpeningTurn = 0.1f;

// Sets up g for play and returns the clock reading (hundredths of a second
// since midnight) that the loop keeps as its last clock. Without a mouse
// (g.mousePresent 0) the mouse unit is not touched.
int32_t SetUpPlay(Machine& machine, GameState& g, MouseUnit& mouse);

}  // namespace qrk
