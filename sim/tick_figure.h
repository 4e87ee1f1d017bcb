#pragma once
// Once a tick, paused or not: the panel figure's animation (figureFrame).
#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

void TickFigure(GameState& g, Machine& machine);

}  // namespace qrk
