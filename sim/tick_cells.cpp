#include "sim/tick_cells.h"

#include "sim/cell_codes.h"
#include "sim/touch_cell.h"

namespace qrk {

namespace {

// Tried from a random start; not the order of the push directions.
constexpr int kNeighbours[6][3] = {{0, 0, -1}, {0, 1, 0},  {0, 0, 1},
                                   {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

bool IsRoaming(const GameState& g, uint8_t code) {
  return (code & static_cast<uint8_t>(~kCarriesItemBit)) == g.moverCode;
}
bool IsBrokenRegrowing(uint8_t code) {
  return (code & (kOccupiedBit | kKindBits)) == kRegrowingKind;
}
// Broken or not: one broken and grown back again looks as it did.
bool IsRegrowing(uint8_t code) { return Kind(code) == kRegrowingKind; }
bool IsBreeding(uint8_t code) {
  return (code & (kBlockBase | kKindBits)) == BlockCode(kBreedingKind);
}

void Roam(GameState& g, Machine& machine, int x, int y, int z) {
  const auto to = FindFreeNeighbour(g, machine, x, y, z);
  if (!to) return;
  uint8_t& code = CodeAt(g, x, y, z);
  // The other phase, so that the sweep does not move it again.
  CodeAt(g, to->x, to->y, to->z) = code ^ kPhaseBit;
  GroupAt(g, to->x, to->y, to->z) = GroupAt(g, x, y, z);
  // Cleared last, since code and group are copied from here. One block leaves and one arrives, so
  // blocksLeft stays; an item in the target cell is lost.
  code = 0;
}

void Breed(GameState& g, Machine& machine, int x, int y, int z) {
  const auto to = FindFreeNeighbour(g, machine, x, y, z);
  if (!to) return;
  // A plain block with the breeder's upper bits (an item too, if it has one).
  CodeAt(g, to->x, to->y, to->z) = (CodeAt(g, x, y, z) & ~kKindBits) | kPlainKind;
  GroupAt(g, to->x, to->y, to->z) = GroupAt(g, x, y, z);
  CountBlockAdded(g);
}

}  // namespace

bool IsFreeCell(const GameState& g, int x, int y, int z) {
  return InRoom(x, y, z) && !IsBlock(g.cellCodes[CellIndex(x, y, z)]);
}

std::optional<CellCoord> FindFreeNeighbour(GameState& g, Machine& machine, int x, int y, int z) {
  const uint32_t start = machine.Random(6);
  for (uint32_t k = 0; k < 6; ++k) {
    // The index wraps round: a start of 4 tries 4, 5, 0, 1, 2, 3.
    const int* o = kNeighbours[(start + k) % 6];
    const int nx = x + o[0], ny = y + o[1], nz = z + o[2];
    if (IsFreeCell(g, nx, ny, nz)) {
      return CellCoord{static_cast<int16_t>(nx), static_cast<int16_t>(ny),
                       static_cast<int16_t>(nz)};
    }
  }
  return std::nullopt;
}

bool CellsChangeWithTime(const GameState& g) {
  for (const uint8_t code : g.cellCodes) {
    if (IsRoaming(g, code) || IsRoaming(g, code ^ kPhaseBit) || IsRegrowing(code) ||
        IsBreeding(code) || IsBlinking(code)) {
      return true;
    }
  }
  return false;
}

void TickCells(GameState& g, Machine& machine) {
  ++g.tickCount;
  if (g.tickCount % 10 != 0) return;
  // Regrowing falls on ticks 100, 300, 500 and breeding on 200, 400, so never on the same sweep.
  const bool regrowTick = g.tickCount % 200 == 100;
  const bool breedTick = g.tickCount % 200 == 0;
  for (int z = 0; z < 6; ++z)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        uint8_t& code = CodeAt(g, x, y, z);
        if (IsRoaming(g, code)) {
          Roam(g, machine, x, y, z);
        } else if (regrowTick && IsBrokenRegrowing(code)) {
          code |= kOccupiedBit | kBlockBit;
          CountBlockAdded(g);
        } else if (breedTick && IsBreeding(code)) {
          Breed(g, machine, x, y, z);
        }
      }
  // A block that found no free neighbour keeps its old phase and gets its next try twenty ticks
  // later.
  g.moverCode ^= kPhaseBit;
}

}  // namespace qrk
