#pragma once
// The whole GameState as JSON, one field a line under its own name:
// vectors as arrays of three, grids as arrays of 216, matrices as arrays of
// 16 (row by row), screen points as [x, y]. Reals are written in the
// shortest form that reads back to the same single-precision value.
#include <string>

#include "room/game_state.h"

namespace qrk {

std::string StateToJson(const GameState& g);

}  // namespace qrk
