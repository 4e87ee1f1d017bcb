#pragma once
// The effects of the items, chosen by the item's colour group (4 to 31).
#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

// The effect of the item in cell (x, y, z), taken now. The cell itself is
// left for the caller to clear.
void ApplyItemEffect(GameState& g, Machine& machine, int x, int y, int z);

// The first free cell of the centre-out order becomes an item of a random
// group; nothing happens when the room is full.
void PlaceRandomItem(GameState& g, Machine& machine);
// The ball moves to the centre of the first free cell of the centre-out
// order, keeping its velocity.
void TeleportBall(GameState& g);

}  // namespace qrk
