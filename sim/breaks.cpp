#include "sim/breaks.h"

#include <array>

#include "sim/cell_codes.h"

namespace qrk {

namespace {

// Face neighbours in the flood's order: z - 1, z + 1, y - 1, y + 1, x - 1, x + 1.
constexpr int kFloodOffsets[6][3] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                     {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};

}  // namespace

bool BreakBlock(GameState& g, int x, int y, int z) {
  uint8_t& code = CodeAt(g, x, y, z);
  if (!IsBlock(code)) return false;
  if (code & kCarriesItemBit) {
    code &= static_cast<uint8_t>(~kBlockBit);
  } else {
    code &= static_cast<uint8_t>(~kOccupiedBit);
  }
  CountBlockRemoved(g);
  return true;
}

void FloodBreak(GameState& g, int x, int y, int z) {
  // An explicit stack instead of recursion. Apart from the touched cell,
  // a cell is pushed only when it breaks, so at most 216 are ever pushed.
  std::array<CellCoord, kCells> stack;
  int top = 0;
  BreakBlock(g, x, y, z);
  stack[top++] =
      CellCoord{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  while (top > 0) {
    const CellCoord c = stack[--top];
    for (const auto& o : kFloodOffsets) {
      const int nx = c.x + o[0], ny = c.y + o[1], nz = c.z + o[2];
      if (InRoom(nx, ny, nz) && BreakBlock(g, nx, ny, nz)) {
        stack[top++] =
            CellCoord{static_cast<int16_t>(nx), static_cast<int16_t>(ny), static_cast<int16_t>(nz)};
      }
    }
  }
  g.breakConnected = 0;
}

void GroupBreak(GameState& g, int x, int y, int z) {
  const uint8_t group = GroupAt(g, x, y, z);
  for (int i = 0; i < kCells; ++i) {
    if (g.cellGroups[i] == group) BreakBlock(g, i % 6, i / 6 % 6, i / 36);
  }
  g.breakSameGroup = 0;
}

void AreaBreak(GameState& g, int x, int y, int z) {
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (InRoom(x + dx, y + dy, z + dz)) BreakBlock(g, x + dx, y + dy, z + dz);
      }
  g.breakNeighbours = 0;
}

}  // namespace qrk
