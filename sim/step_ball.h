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

// The ball's centre lies beyond a wall plane by more than its radius: a
// step only moves it, neither pushing nor bouncing it.
bool BeyondTheRoom(const GameState& g);

// The ball has left the room for good: beyond a wall plane by more than
// any radius it can come to have, and moving away from it. Such a ball is
// neither pushed nor bounced again, so its velocity never changes.
bool BallLostForGood(const GameState& g);

// The ball stands still with no push set: a step does nothing to it, and
// only a push (a key or a click) can set it moving again.
bool BallAtRest(const GameState& g);

}  // namespace qrk
