#pragma once
// The six walls of 6 x 6 tiles and which tile lies in front of which cell.
#include "room/game_state.h"

namespace qrk {

struct WallTile {
  int row, column;
};

// The tile of wall w (0 = -x ... 5 = +z) in front of cell (x, y, z).
constexpr WallTile WallTileInFront(int wall, int x, int y, int z) {
  switch (wall) {
    case 0:
      return {y, 5 - z};
    case 1:
      return {y, z};
    case 2:
      return {5 - z, x};
    case 3:
      return {z, x};
    case 4:
      return {y, x};
    default:
      return {y, 5 - x};
  }
}

// Whether the tile bounces the ball: always while closedWallsTimer runs;
// otherwise when it is not an opening and openWallsTimer does not run.
bool WallTileBlocks(const GameState& g, int wall, int row, int column);

}  // namespace qrk
