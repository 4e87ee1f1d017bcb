#pragma once
// Ball motion and collision: one simulation step of a hundredth of a second.
#include <cstdint>

#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

// Pushes, move, touches of the ball's own cell and of the neighbours it has
// come near, face, edge and corner bounces, the bounce cue. The play loop
// calls it once for every hundredth of a second that has passed.
void StepBall(GameState& g, Machine& machine);

// Whether the neighbour position (x, y, z), each coordinate -1..7, stops the
// ball. A cell of the room is touched (and may dent, break or be taken); a
// position just outside one wall asks that wall's tile; anything else is
// false and touches nothing.
bool BlocksBall(GameState& g, Machine& machine, int x, int y, int z);

// The cell coordinate of a position component: (p + 96) / 32 truncated
// toward zero, so -96.5 gives 0 and 96 gives 6. Far-away (or non-finite)
// positions give the nearest 16-bit value.
int16_t CellCoordinate(float p);

}  // namespace qrk
