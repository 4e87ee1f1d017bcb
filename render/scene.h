#pragma once
// The 3-D scene of one frame in painter's order: back walls, the cells and
// the ball by a recursive traversal from the ball's cell, front walls.
#include <cstdint>

#include "display/vga.h"
#include "pack/sprite_archive.h"
#include "room/game_state.h"

namespace qrk {

// Something drawn at one cell's turn in the traversal, so that what lies in
// front of the cell covers it and it covers what lies behind: once before
// the cell's own block or item (afterCell false) and once after. frontMask
// has bit f for each face of the cell turned toward the eye.
struct CellOverlay {
  CellCoord cell;
  void (*draw)(void* context, DisplayUnit& unit, const GameState& g, uint8_t frontMask,
               bool afterCell);
  void* context;
};

void DrawScene(DisplayUnit& unit, const SpriteBanks& banks, GameState& g,
               const CellOverlay* overlay = nullptr);
// What drawing the scene leaves in g that outlasts its frame, for a frame
// that is not drawn: the walls' normals, which the mouse's wall clicks
// read, and for a ball outside the room whether it lies in front. The
// normals follow the room's corners alone: cornersMoved says whether these
// may have moved since the last scene drawn or kept. The shades, the
// ball's draw cell and the visited cells are rebuilt by every scene drawn.
void KeepSceneState(GameState& g, bool cornersMoved);
// Whether the scene draws an item, which leaves its place in itemScreenX,
// itemScreenY and itemScreenRadius until the next one drawn.
bool SceneDrawsItem(const GameState& g);
// For a scene that draws an item, without drawing it: the place the item
// leaves when it is the only one. With more, the place is that of the last
// drawn, which only the drawing's order tells: false, nothing changed.
bool PlaceSoleItem(GameState& g);
// For a ball in the room: of its cell and the neighbours it reaches into,
// the one farthest from the eye.
void ChooseBallDrawCell(GameState& g);

}  // namespace qrk
