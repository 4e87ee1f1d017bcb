#pragma once
// A room's cells as the game changes them, and the one place where
// blocksLeft changes. What a cell's bytes mean: room/cell_bytes.h.
#include <cstdint>

#include "room/cell_bytes.h"
#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

constexpr bool InRoom(int c) { return c >= 0 && c < kRoomCells; }
constexpr bool InRoom(int x, int y, int z) { return InRoom(x) && InRoom(y) && InRoom(z); }

inline uint8_t& CodeAt(GameState& g, int x, int y, int z) {
  return g.cellCodes[CellIndex(x, y, z)];
}
inline uint8_t& GroupAt(GameState& g, int x, int y, int z) {
  return g.cellGroups[CellIndex(x, y, z)];
}

// The number of block cells; blocksLeft always equals it.
int CountBlocks(const CellGrid& codes);

// Every change of blocksLeft goes through these two, which keep it within
// 0..216 even for a state set up from outside.
void CountBlockRemoved(GameState& g);
void CountBlockAdded(GameState& g);

}  // namespace qrk
