#include "sim/touch_cell.h"

#include "sim/breaks.h"
#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

using TouchCellTest = SimTest;

TEST_F(TouchCellTest, BlocksByKind) {
  struct Case {
    uint8_t code;
    int tickCount, pierce;
    bool bounces;
    uint8_t after;
    int blocksLost;
    bool hit;  // the tick sounds and the step is marked
  };
  const Case cases[] = {
      {193, 0, 0, true, 65, 1, true},      // kind 1 breaks
      {192, 0, 0, true, 64, 1, true},      // kind 0 too
      {225, 0, 0, true, 161, 1, true},     // carries an item: becomes the item
      {202, 0, 0, true, 201, 0, true},     // kind 10 dents
      {203, 0, 0, true, 75, 1, true},      // hidden
      {204, 9, 0, true, 76, 1, true},      // blinking, there
      {204, 10, 0, false, 204, 0, false},  // blinking, away: untouched
      {205, 0, 0, true, 77, 1, true},      // roaming
      {193, 0, 5, false, 65, 1, true},     // pierce: no bounce off a broken block
      {195, 0, 5, true, 194, 0, true},     // but a dent still bounces
  };
  for (const Case& c : cases) {
    Put(3, 2, 2, c.code);
    g.tickCount = static_cast<uint16_t>(c.tickCount);
    g.pierceTimer = c.pierce;
    g.blockHitThisStep = 0;
    backend.tones.clear();
    const int before = g.blocksLeft;
    EXPECT_EQ(TouchCell(g, machine, 3, 2, 2), c.bounces) << int(c.code);
    EXPECT_EQ(Code(3, 2, 2), c.after) << int(c.code);
    EXPECT_EQ(before - g.blocksLeft, c.blocksLost) << int(c.code);
    EXPECT_EQ(g.blockHitThisStep, c.hit) << int(c.code);
    EXPECT_EQ(Tones().size(), c.hit ? 1u : 0u) << int(c.code);
  }
}

TEST_F(TouchCellTest, ToughBlockTakesOneHitPerKind) {
  Put(3, 2, 2, 195);
  const uint8_t codes[] = {194, 193, 65};
  for (uint8_t expected : codes) {
    EXPECT_TRUE(TouchCell(g, machine, 3, 2, 2));
    EXPECT_EQ(Code(3, 2, 2), expected);
  }
  EXPECT_EQ(g.blocksLeft, 0);
  EXPECT_EQ(Tones(), (decltype(Tones())(3, {5000, 4000})));
}

TEST_F(TouchCellTest, ItemIsTakenOnlyWithinRadiusPlusNine) {
  // Radius 8: the item's centre must be nearer than 17.
  struct Case {
    float distance;
    bool taken;
  };
  for (const Case c : {Case{17.0f, false}, Case{16.99f, true}}) {
    Put(3, 2, 2, 161, 30);
    g.revealTimer = 0;
    g.blockHitThisStep = 0;
    g.ballPos = Vec3{CellCentre(3) - c.distance, CellCentre(2), CellCentre(2)};
    EXPECT_FALSE(TouchCell(g, machine, 3, 2, 2));
    EXPECT_EQ(Code(3, 2, 2), c.taken ? 33 : 161);
    EXPECT_EQ(g.revealTimer, c.taken ? 61 : 0);
    EXPECT_EQ(g.blockHitThisStep, c.taken);
  }
  EXPECT_EQ(Tones().size(), 8u);  // one pickup sweep
}

TEST_F(TouchCellTest, EmptyCellsAndPositionsOutsideTheRoomDoNothing) {
  Put(3, 2, 2, 33);
  EXPECT_FALSE(TouchCell(g, machine, 3, 2, 2));
  EXPECT_FALSE(TouchCell(g, machine, 6, 2, 2));
  EXPECT_FALSE(TouchCell(g, machine, -1, 0, 0));
  EXPECT_EQ(g.blockHitThisStep, 0);
}

// Ten blocks of group 7 joined face to face: (1..5, 1, 1), (1, 2..5, 1)
// and (1, 1, 2); a block at (2, 2, 2) that meets them only along edges; a
// group-7 block far away at (5, 5, 5).
class ArmedBreakTest : public SimTest {
 protected:
  ArmedBreakTest() {
    for (int x = 1; x <= 5; ++x) Put(x, 1, 1, 193, 7);
    for (int y = 2; y <= 5; ++y) Put(1, y, 1, 197, 7);  // tough ones break at once too
    Put(1, 1, 2, 204, 7);                               // blinking, in its away phase
    Put(2, 2, 2, 193, 9);
    Put(5, 5, 5, 193, 7);
    g.tickCount = 15;
  }
};

TEST_F(ArmedBreakTest, ConnectedBreaksTheWholeCluster) {
  g.breakConnected = 1;
  EXPECT_TRUE(TouchCell(g, machine, 1, 1, 1));
  EXPECT_EQ(g.blocksLeft, 2);
  EXPECT_EQ(Code(2, 2, 2), 193);
  EXPECT_EQ(Code(5, 5, 5), 193);
  EXPECT_EQ(Code(1, 1, 2), 76);
  EXPECT_EQ(g.breakConnected, 0);
  EXPECT_EQ(Tones().size(), 1u);  // one tick, for the hit itself
}

TEST_F(ArmedBreakTest, SameGroupAndNeighboursRunInTurnAndClearTheirFlags) {
  g.breakSameGroup = 1;
  g.breakNeighbours = 1;
  EXPECT_TRUE(TouchCell(g, machine, 3, 1, 1));
  // Every group-7 block goes, then the 3 x 3 x 3 around (3, 1, 1) takes
  // (2, 2, 2).
  EXPECT_EQ(g.blocksLeft, 0);
  EXPECT_EQ(g.breakSameGroup, 0);
  EXPECT_EQ(g.breakNeighbours, 0);
}

TEST_F(ArmedBreakTest, APassedBlinkingBlockKeepsTheBreaksArmed) {
  g.breakConnected = 1;
  EXPECT_FALSE(TouchCell(g, machine, 1, 1, 2));
  EXPECT_EQ(g.breakConnected, 1);
  EXPECT_EQ(g.blocksLeft, 12);
}

TEST_F(ArmedBreakTest, AreaBreakAtTheRoomsCorner) {
  Put(0, 0, 0, 193);
  Put(0, 1, 0, 193);
  AreaBreak(g, 0, 0, 0);
  EXPECT_EQ(Code(0, 0, 0), 65);
  EXPECT_EQ(Code(0, 1, 0), 65);
  EXPECT_EQ(Code(1, 1, 1), 65);
  EXPECT_EQ(Code(2, 1, 1), 193);
  EXPECT_EQ(g.blocksLeft, CountBlocks(g.cellCodes));
}

TEST_F(TouchCellTest, BlocksLeftNeverGoesBelowZero) {
  // A state set up from outside with a stale count.
  CodeAt(g, 3, 2, 2) = 193;
  g.blocksLeft = 0;
  EXPECT_TRUE(BreakBlock(g, 3, 2, 2));
  EXPECT_EQ(g.blocksLeft, 0);
  EXPECT_FALSE(BreakBlock(g, 3, 2, 2));
}

}  // namespace
}  // namespace qrk::test
