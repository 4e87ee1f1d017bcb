#pragma once
// Once a tick, while not paused: tickCount advances and every tenth tick
// the roaming blocks move, broken regrowing blocks come back and breeding
// blocks put down new blocks.
#include <optional>

#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

void TickCells(GameState& g, Machine& machine);

// A cell that the ticks move, grow back or breed from, or one that the
// ball meets differently as the ticks go by (a blinking block): while any
// is in the room, time alone can change the game.
bool CellsChangeWithTime(const GameState& g);

// A face neighbour of (x, y, z) that IsFreeCell, tried from a random start
// in a fixed order; none when all six are taken.
std::optional<CellCoord> FindFreeNeighbour(GameState& g, Machine& machine, int x, int y, int z);
// In the room and empty or an item: a block may be put there.
bool IsFreeCell(const GameState& g, int x, int y, int z);

}  // namespace qrk
