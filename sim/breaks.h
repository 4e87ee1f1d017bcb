#pragma once
// Breaking blocks: one at a time, and the three armed breaks around a
// touched cell. None plays a cue or sets blockHitThisStep.
#include "room/game_state.h"

namespace qrk {

// If (x, y, z) holds a block, break it (a block carrying an item turns
// into that item), lower blocksLeft and return true; otherwise false.
bool BreakBlock(GameState& g, int x, int y, int z);

// Every block joined face to face to the touched cell; clears breakConnected.
void FloodBreak(GameState& g, int x, int y, int z);
// Every block of the touched cell's colour group; clears breakSameGroup.
void GroupBreak(GameState& g, int x, int y, int z);
// Every block of the 3 x 3 x 3 cells around the touched cell; clears
// breakNeighbours.
void AreaBreak(GameState& g, int x, int y, int z);

}  // namespace qrk
