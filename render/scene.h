#pragma once
// The 3-D scene of one frame in painter's order: back walls, the cells and
// the ball by a recursive traversal from the ball's cell, front walls.
#include <cstdint>

#include "display/vga.h"
#include "pack/sprite_archive.h"
#include "room/game_state.h"

namespace qrk {

void DrawScene(DisplayUnit& unit, const SpriteBanks& banks, GameState& g);
// For a ball in the room: of its cell and the neighbours it reaches into,
// the one farthest from the eye.
void ChooseBallDrawCell(GameState& g);

}  // namespace qrk
