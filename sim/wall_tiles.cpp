/*
 * Ranks the two wall timers against a tile's mark: closedWallsTimer wins when both run.
 */
#include "sim/wall_tiles.h"

namespace qrk {

bool WallTileBlocks(const GameState& g, Face wall, int row, int column) {
  if (g.closedWallsTimer > 0) return true;
  const bool opening = g.wallMarks[WallTileIndex(wall, row, column)] != 0;
  return !opening && g.openWallsTimer <= 0;
}

}  // namespace qrk
