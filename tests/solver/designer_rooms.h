#pragma once
// Rooms as a designer writes them, at random: every block on a push line
// from the start, that is in the row, column or file of the start cell or
// of a cell where one push from the start brings the ball to rest against
// a wall; plain and tough blocks of any colour, no items, closed walls.
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fixtures/fixture_room.h"

namespace qrk::test {

inline FixtureRoom DesignerRoom(uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
  FixtureRoom room;
  room.name = "Designer room " + std::to_string(seed);
  room.startX = below(6);
  room.startY = below(6);
  room.startZ = below(6);
  room.radius = 10;
  room.bounce = std::vector<std::string>{"0.5", "0.6", "0.7", "0.8"}[below(4)];
  room.push = std::vector<std::string>{"12", "16", "20"}[below(3)];

  using Cell = std::tuple<int, int, int>;
  std::set<Cell> onLines;
  auto lines = [&](int x, int y, int z) {
    for (int i = 0; i < 6; ++i) {
      onLines.insert({i, y, z});
      onLines.insert({x, i, z});
      onLines.insert({x, y, i});
    }
  };
  const int x = room.startX, y = room.startY, z = room.startZ;
  lines(x, y, z);
  for (const Cell& rest :
       {Cell{0, y, z}, Cell{5, y, z}, Cell{x, 0, z}, Cell{x, 5, z}, Cell{x, y, 0}, Cell{x, y, 5}}) {
    std::apply(lines, rest);
  }
  onLines.erase({x, y, z});
  std::vector<Cell> cells(onLines.begin(), onLines.end());
  std::shuffle(cells.begin(), cells.end(), random);
  cells.resize(4 + below(10));
  for (const auto& [bx, by, bz] : cells) {
    room.blocks.push_back({bx, by, bz, "1111111234"[below(10)], false, 4 + below(28)});
  }
  return room;
}

}  // namespace qrk::test
