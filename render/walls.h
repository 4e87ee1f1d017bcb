#pragma once
// The room shell: each wall drawn as the outline of the wall and of its
// openings on the lattice, nothing between two closed tiles.
#include <array>
#include <cstdint>

#include "display/vga.h"
#include "room/game_state.h"

namespace qrk {

inline constexpr uint8_t kWallBorderColour = 55;
inline constexpr uint8_t kOpeningColour = 51;

struct WallLine {
  uint16_t from, to;  // lattice indices
  uint8_t colour;
};

// The lines of one wall in drawing order; a wall has at most 36 tiles of
// four edges.
struct WallLines {
  std::array<WallLine, 144> lines;
  int count;
};

// The lattice points Pa, Pb, Pc, Pd of tile (row, column) of a wall.
std::array<uint16_t, 4> TileLatticeCorners(int wall, int row, int column);

WallLines ListWallLines(const GameState& g, int wall);
// Walls 0 to 5 whose FaceTowardViewer at their reference point equals side:
// false for the back walls, true for the front walls. The scene draws the
// back walls and then, after the cells, the front walls; a line that two
// walls share is drawn only by the later one, whose line sets the same
// pixels last.
void DrawWalls(DisplayUnit& unit, const GameState& g, bool side);

}  // namespace qrk
