#pragma once
// The room box in view space: its eight corners are turned in place a step
// at a time, and the cell lattice is rebuilt from them every frame.
#include <array>

#include "math3d/vec3.h"
#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

// Corners 0-7 at the start of play. Corner signs on the room axes:
// 0 ---, 1 +--, 2 +-+, 3 --+, 4 -+-, 5 ++-, 6 +++, 7 -++.
inline constexpr std::array<Vec3, 8> StartRoomCorners = [] {
  constexpr float h = kRoomHalfSize, near = kStartRoomDistance - h, far = kStartRoomDistance + h;
  return std::array<Vec3, 8>{{{-h, -h, near},
                              {h, -h, near},
                              {h, -h, far},
                              {-h, -h, far},
                              {-h, h, near},
                              {h, h, near},
                              {h, h, far},
                              {-h, h, far}}};
}();

// Lattice point (i, j, k), each 0..6 along the room's x, y and z.
constexpr uint16_t LatticeIndex(int i, int j, int k) { return 49 * k + 7 * j + i; }
// From a cell's minimum corner to its maximum corner.
inline constexpr uint16_t kCellDiagonal = 57;

// stepTransform := stepRotation taken about the room centre.
void BuildStepTransform(GameState& g);
// Turns roomCorners by stepTransform; fills cornerScreen, lattice and
// latticeScreen.
void UpdateRoomView(GameState& g);

}  // namespace qrk
