#pragma once
// Drawing one cell of the room: a block's visible faces or an item sprite.
#include <array>
#include <cstdint>

#include "display/vga.h"
#include "pack/sprite_archive.h"
#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

// From a cell's index in a cell grid to its neighbour's across face f.
inline constexpr std::array<int, kFaceCount> kCellStep = {-CellIndex(1, 0, 0), CellIndex(1, 0, 0),
                                                          -CellIndex(0, 1, 0), CellIndex(0, 1, 0),
                                                          -CellIndex(0, 0, 1), CellIndex(0, 0, 1)};

// The lattice points of face f of cell c in fill order: counter-clockwise
// on the screen when the face is turned toward the eye.
std::array<uint16_t, 4> FaceLatticeCorners(CellCoord c, Face f);

// The cell one step across each face named in faces (bit f for face f); it
// may lie outside the room.
CellCoord CellAcross(CellCoord c, uint8_t faces);

// Whether a cell of this code shows in this frame: an item, or a block
// whose kind is drawn now.
bool CellShows(const GameState& g, uint8_t code);
// frontMask: bit f set for each face of the cell turned toward the eye.
void DrawCell(DisplayUnit& unit, const SpriteBanks& banks, GameState& g, CellCoord c,
              uint8_t frontMask);
void DrawBlockFaces(DisplayUnit& unit, const GameState& g, CellCoord c, uint8_t frontMask);
// The item of cell c on the page, its sprite's place and size; drawn.
void PlaceItem(GameState& g, CellCoord c);
void DrawItem(DisplayUnit& unit, const SpriteBanks& banks, GameState& g, CellCoord c);

}  // namespace qrk
