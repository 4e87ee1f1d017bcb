/*
 * Counts the block cells of a grid and moves blocksLeft by one, never below 0 or above kCells.
 */
#include "sim/cell_codes.h"

#include <algorithm>

namespace qrk {

int CountBlocks(const CellGrid& codes) {
  return static_cast<int>(std::count_if(codes.begin(), codes.end(), IsBlock));
}

void CountBlockRemoved(GameState& g) {
  if (g.blocksLeft > 0) --g.blocksLeft;
}

void CountBlockAdded(GameState& g) {
  if (g.blocksLeft < kCells) ++g.blocksLeft;
}

}  // namespace qrk
