#pragma once
// The panel's key labels and the room name on the top row.
#include "display/vga.h"
#include "room/game_state.h"

namespace qrk {

inline constexpr uint8_t kTextColour = 248;

void DrawPanelLabels(DisplayUnit& unit);
// Centred on row 0 in the brightest shade of the name's colour group.
void DrawRoomName(DisplayUnit& unit, const GameState& g);

}  // namespace qrk
