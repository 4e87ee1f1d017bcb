#pragma once
// The ball touches a cell: blocks dent or break, items are taken.
#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

// Cell (x, y, z), each 0..5 (anything else is ignored and returns false).
// Returns whether the ball bounces. Plays the hit or pickup cue, sets
// blockHitThisStep and runs the armed breaks after a dent or break.
bool TouchCell(GameState& g, Machine& machine, int x, int y, int z);

// A blinking block, away for half of every 20 ticks: the ball then passes
// through it untouched.
bool IsBlinking(uint8_t code);

}  // namespace qrk
