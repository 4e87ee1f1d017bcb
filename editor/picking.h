#pragma once
// What lies under a point of the screen, through the projection the room
// is drawn with: the nearest block face, else the far wall's tile.
#include <cstdint>

#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

struct Pick {
  enum class Kind : uint8_t { kNothing, kBlockFace, kWallTile };
  Kind kind = Kind::kNothing;
  CellCoord cell{};     // the block, or the cell in front of the tile
  Face face = kMinusX;  // the block's face, or the wall
  int row = 0;          // the tile's row and column on its wall
  int column = 0;
};

// The view is that of the frame last drawn (its lattice and face normals);
// the blocks are those it shows.
Pick PickAt(const GameState& g, int x, int y);

}  // namespace qrk
