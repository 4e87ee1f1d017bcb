#pragma once
// Small rooms for play-tests, written as room text files: closed walls
// unless wall lines are given, every cell of group 4 unless a block says
// otherwise.
#include <cstdio>
#include <string>
#include <vector>

namespace qrk::test {

struct FixtureBlock {
  int x, y, z;
  char kind = '1';    // "1"-"9", "A"-"F"
  bool item = false;  // carries an item
  int group = 4;
};

struct FixtureRoom {
  std::string name = "Fixture room";
  int startX = 2, startY = 2, startZ = 2;
  int radius = 8;
  std::string bounce = "0.9";
  std::string push = "20";
  std::vector<FixtureBlock> blocks;
  std::vector<std::string> walls;  // wall lines for tile rows 0 to 5, as in the file

  std::string Text() const {
    std::string t = name + "\r\n21\r\n\r\n" + std::to_string(startX) + " " +
                    std::to_string(startY) + " " + std::to_string(startZ) + "\r\n" +
                    std::to_string(radius) + "\r\n" + bounce + "\r\n\r\n" + push + "\r\n\r\n\r\n";
    for (int y = 0; y < 6; ++y) {
      for (int z = 5; z >= 0; --z) {
        std::string cells = "  ", groups;
        for (int x = 0; x < 6; ++x) {
          char kind = '.', marker = ' ';
          int group = 4;
          for (const FixtureBlock& b : blocks) {
            if (b.x == x && b.y == y && b.z == z) {
              kind = b.kind;
              marker = b.item ? '\'' : ' ';
              group = b.group;
            }
          }
          cells += {kind, marker};
          char field[4];
          std::snprintf(field, sizeof field, "%02d", group);
          groups += (x ? " " : "") + std::string(field);
        }
        t += cells + "   " + groups + "\r\n";
      }
      t += "\r\n";
    }
    t += "\r\n";
    for (size_t r = 0; r < 6; ++r) t += (r < walls.size() ? walls[r] : "") + "\r\n";
    return t;
  }
};

}  // namespace qrk::test
