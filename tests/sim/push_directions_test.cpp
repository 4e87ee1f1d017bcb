/*
 * Checks how chosen directions become bits of pushSet and how those bits change the ball's
 * velocity.
 */
#include "sim/push_directions.h"

#include <vector>

#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

TEST(SetPushDirection, OneAtATimeOrToggled) {
  struct Case {
    int mode;
    std::vector<int> chosen;
    uint8_t pushSet;
  };
  // Mode 1 replaces the direction and mode 2 toggles it. Numbers outside 0 to 5 change nothing, so
  // {2, 7} keeps bit 2.
  const Case cases[] = {
      {1, {3, 0}, 0b000001}, {1, {3, 0, 0}, 0b000001},  {2, {3, 0, 3}, 0b000001},
      {2, {0, 1}, 0b000011}, {2, {5, -1, 6}, 0b100000}, {1, {2, 7}, 0b000100},
  };
  for (const Case& c : cases) {
    GameState g{};
    g.pushMode = static_cast<uint8_t>(c.mode);
    for (int d : c.chosen) SetPushDirection(g, d);
    EXPECT_EQ(g.pushSet, c.pushSet) << c.mode;
  }
}

TEST(ApplyPushes, EachDirectionPushesItsAxisAndOppositesCancel) {
  GameState g{};
  g.pushStrength = 20;
  g.pushSet = 0b110110;  // +x, -y, -z, +z
  ApplyPushes(g);
  EXPECT_EQ(g.ballVel, (Vec3{0.01f, -0.01f, 0}));
}

}  // namespace
}  // namespace qrk::test
