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

// The cell in front of tile (row, column) of a wall: WallTileInFront the
// other way round.
constexpr CellCoord CellInFrontOfTile(Face wall, int row, int column) {
  auto c = [](int v) { return static_cast<int16_t>(v); };
  switch (wall) {
    case kMinusX:
      return {0, c(row), c(5 - column)};
    case kPlusX:
      return {5, c(row), c(column)};
    case kMinusY:
      return {c(column), 0, c(5 - row)};
    case kPlusY:
      return {c(column), 5, c(row)};
    case kMinusZ:
      return {c(column), c(row), 0};
    case kPlusZ:
      return {c(5 - column), c(row), 5};
  }
  return {};
}

// Whether the tile bounces the ball: always while closedWallsTimer runs;
// otherwise when it is not an opening and openWallsTimer does not run.
bool WallTileBlocks(const GameState& g, Face wall, int row, int column);

}  // namespace qrk
