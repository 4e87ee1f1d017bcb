// Random rooms and random pushes for many steps, with timer ticks between
// them. The simulation under test is built with checked array access, so a
// read or write of a cell or wall tile outside the grids stops the program.
#include <cmath>
#include <random>

#include "sim/push_directions.h"
#include "sim/step_ball.h"
#include "sim/tick_cells.h"
#include "sim/tick_effects.h"
#include "sim/tick_figure.h"
#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

// Fills g with random but valid values and checks what must hold after any step. Each draw comes
// from the caller's generator, so one seed fixes the whole run.
class PropertyTest : public SimTest {
 protected:
  // Half of the cells are plain empty, three in ten are blocks, and items and leftovers get one in
  // ten each. Timers are not reset, so effects still running carry over into the next room.
  void RandomRoom(std::mt19937& rng, int maxRadius) {
    auto below = [&](int n) { return static_cast<int>(rng() % n); };
    for (int i = 0; i < kCells; ++i) {
      const int roll = below(10);
      uint8_t code = 0;
      if (roll < 3)
        code = static_cast<uint8_t>(192 + below(64));  // every block kind and bit
      else if (roll < 4)
        code = static_cast<uint8_t>(128 + below(64));  // items
      else if (roll < 5)
        code = static_cast<uint8_t>(below(128));  // leftovers
      g.cellCodes[i] = code;
      // Groups 4 to 31, stored times 8; the largest, 248, still fits in a byte.
      g.cellGroups[i] = static_cast<uint8_t>((4 + below(28)) * 8);
      g.wallMarks[i] = below(4) == 0;
    }
    g.blocksLeft = static_cast<uint16_t>(CountBlocks(g.cellCodes));
    g.ballRadius = static_cast<uint8_t>(1 + below(maxRadius));
    // Factors beyond 1 in size make the ball faster with each bounce, and negative ones are tried
    // too.
    g.bounceFactor = std::uniform_real_distribution<float>(-1.2f, 1.2f)(rng);
    g.pushStrength = std::uniform_real_distribution<float>(0.0f, 200.0f)(rng);
    g.pushMode = static_cast<uint8_t>(1 + below(2));
    g.soundOn = static_cast<uint8_t>(below(2));
    ThrowBall(rng);
  }

  // The walls lie at -96 and 96, so the centre starts inside, though a large ball may reach
  // through a wall. Braces fix the order of the draws from left to right.
  void ThrowBall(std::mt19937& rng) {
    std::uniform_real_distribution<float> inRoom(-95.0f, 95.0f), speed(-3.0f, 3.0f);
    g.ballPos = Vec3{inRoom(rng), inRoom(rng), inRoom(rng)};
    g.ballVel = Vec3{speed(rng), speed(rng), speed(rng)};
  }

  // The camera's part: whether the ball's cell is in the room.
  void UpdateBallInRoom() { g.ballInRoom = InRoom(g.ballCell.x, g.ballCell.y, g.ballCell.z); }

  // Returns void because the ASSERT macros leave the function with a plain return. 63 is the value
  // with all six direction bits set.
  void ExpectSound(int step) {
    ASSERT_EQ(g.blocksLeft, CountBlocks(g.cellCodes)) << "step " << step;
    for (float v : {g.ballPos.x, g.ballPos.y, g.ballPos.z, g.ballVel.x, g.ballVel.y, g.ballVel.z}) {
      ASSERT_TRUE(std::isfinite(v)) << "step " << step;
    }
    ASSERT_LE(g.pushSet, 63);
  }
};

TEST_F(PropertyTest, RandomRoomsAndPushesKeepTheStateSound) {
  std::mt19937 rng(20240611);
  machine.SeedRandom(7);
  constexpr int kRooms = 100, kStepsPerRoom = 1000;
  int step = 0;
  for (int room = 0; room < kRooms; ++room) {
    // Every tenth room allows any radius up to 255, far more than a cell's width of 32.
    RandomRoom(rng, room % 10 == 9 ? 255 : 31);
    const CellGrid marks = g.wallMarks;
    for (int i = 0; i < kStepsPerRoom; ++i, ++step) {
      if (rng() % 50 == 0) SetPushDirection(g, static_cast<int>(rng() % 6));
      StepBall(g, machine);
      // Has to follow StepBall, which sets ballCell; the next step reads ballInRoom to decide
      // whether pushes apply.
      UpdateBallInRoom();
      if (i % 5 == 4) {
        TickEffects(g);
        TickCells(g, machine);
        TickFigure(g, machine);
      }
      if (!g.ballInRoom && rng() % 20 == 0) ThrowBall(rng);
      ExpectSound(step);
      backend.tones.clear();
    }
    EXPECT_EQ(g.wallMarks, marks);
  }
  EXPECT_GE(step, 100000);
}

TEST_F(PropertyTest, LargeAndFarBallsStayInsideTheGrids) {
  g.cellCodes.fill(197);
  g.blocksLeft = kCells;
  const int radii[] = {31, 32, 40, 100, 255};
  // The far places give cells outside 0 to 5: 130 gives 7 and -130 gives -1, while 1e7 and -1e30
  // are beyond the limits at which CellCoordinate clamps.
  const Vec3 places[] = {{0, 0, 0},     {95, -95, 95}, {-120, 0, 0},      {130, 130, -130},
                         {300, 20, 20}, {1e7f, 0, 0},  {-1e30f, 1e30f, 0}};
  for (int r : radii) {
    for (const Vec3& p : places) {
      g.ballRadius = static_cast<uint8_t>(r);
      g.ballPos = p;
      g.ballVel = Vec3{0.7f, -0.4f, 0.2f};
      g.pushSet = 0b101010;
      for (int i = 0; i < 20; ++i) {
        StepBall(g, machine);
        UpdateBallInRoom();
        ASSERT_EQ(g.blocksLeft, CountBlocks(g.cellCodes)) << r;
      }
    }
  }
}

}  // namespace
}  // namespace qrk::test
