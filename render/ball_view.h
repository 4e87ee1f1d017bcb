#pragma once
// Places the ball in view space and on the screen.
#include "room/game_state.h"

namespace qrk {

// Turns the room axes (while the ball was in the room), fills ballView,
// ballScreenX/Y and ballScreenRadius, and sets ballInRoom and ballOutOfView.
// A ball at or behind the eye plane gets radius 0 and the unprojectable
// screen point; it is out of view by then.
void UpdateBallView(GameState& g);

}  // namespace qrk
