#pragma once
// The fixed order in which item effects search the room: the eight central
// cells first, then outward, each of the 216 cells once.
#include <array>

#include "room/game_state.h"

namespace qrk {

constexpr std::array<CellCoord, kCells> MakeCentreOutOrder() {
  std::array<CellCoord, kCells> order{};
  int n = 0;
  for (int q = 1; q <= 3; ++q)
    for (int r = 1; r <= 3; ++r)
      for (int s = 1; s <= 3; ++s) {
        const int zs[2] = {3 - q, q + 2}, ys[2] = {3 - r, r + 2}, xs[2] = {3 - s, s + 2};
        for (int z : zs)
          for (int y : ys)
            for (int x : xs) {
              order[n++] = CellCoord{static_cast<int16_t>(x), static_cast<int16_t>(y),
                                     static_cast<int16_t>(z)};
            }
      }
  return order;
}

inline constexpr std::array<CellCoord, kCells> CentreOutOrder = MakeCentreOutOrder();

}  // namespace qrk
