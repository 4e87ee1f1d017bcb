#pragma once
// The six walls of 6 x 6 tiles and which tile lies in front of which cell.
#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

struct WallTile {
  int row, column;
};

// The tile of a wall in front of cell (x, y, z).
constexpr WallTile WallTileInFront(Face wall, int x, int y, int z) {
  switch (wall) {
    case kMinusX:
      return {y, 5 - z};
    case kPlusX:
      return {y, z};
    case kMinusY:
      return {5 - z, x};
    case kPlusY:
      return {z, x};
    case kMinusZ:
      return {y, x};
    case kPlusZ:
      return {y, 5 - x};
  }
  return {};
}

// Whether the tile bounces the ball: always while closedWallsTimer runs;
// otherwise when it is not an opening and openWallsTimer does not run.
bool WallTileBlocks(const GameState& g, Face wall, int row, int column);

}  // namespace qrk
