#pragma once
// What a cell byte means, and the one place where blocksLeft changes.
// Code bits: 7 occupied, 6 block (with 7), 5 carries an item, 4 roaming
// phase, 3..0 kind. Breaking or taking never clears the kind bits.
#include <cstdint>

#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

inline constexpr uint8_t kOccupiedBit = 0x80;
inline constexpr uint8_t kBlockBit = 0x40;
inline constexpr uint8_t kCarriesItemBit = 0x20;
inline constexpr uint8_t kPhaseBit = 0x10;

constexpr bool IsBlock(uint8_t code) { return code >= 192; }
constexpr bool IsItem(uint8_t code) { return code >= 128 && code < 192; }
constexpr bool IsEmpty(uint8_t code) { return code < 128; }
constexpr int Kind(uint8_t code) { return code & 15; }
// Kinds 2 to 10 are tough: a hit dents them to the kind below.
constexpr bool IsTough(int kind) { return kind >= 2 && kind <= 10; }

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
