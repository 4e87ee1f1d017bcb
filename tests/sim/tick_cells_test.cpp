#include "sim/tick_cells.h"

#include <set>

#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

class TickCellsTest : public SimTest {
 protected:
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) TickCells(g, machine);
  }
  // Fills the six face neighbours of (2, 2, 2) with blocks, except one.
  void BoxIn(int freeIndex = -1) {
    const int around[6][3] = {{2, 2, 1}, {2, 3, 2}, {2, 2, 3}, {2, 1, 2}, {1, 2, 2}, {3, 2, 2}};
    for (int i = 0; i < 6; ++i) {
      Put(around[i][0], around[i][1], around[i][2], i == freeIndex ? 0 : 193);
    }
  }
};

TEST(IsFreeCell, EmptyAndItemCellsInTheRoom) {
  GameState g{};
  CodeAt(g, 1, 0, 0) = 33;
  CodeAt(g, 2, 0, 0) = 161;
  CodeAt(g, 3, 0, 0) = 192;
  EXPECT_TRUE(IsFreeCell(g, 0, 0, 0));
  EXPECT_TRUE(IsFreeCell(g, 1, 0, 0));
  EXPECT_TRUE(IsFreeCell(g, 2, 0, 0));
  EXPECT_FALSE(IsFreeCell(g, 3, 0, 0));
  EXPECT_FALSE(IsFreeCell(g, -1, 0, 0));
  EXPECT_FALSE(IsFreeCell(g, 0, 6, 0));
}

TEST_F(TickCellsTest, EveryTenthTickSweepsAndFlipsTheMoverCode) {
  Ticks(9);
  EXPECT_EQ(g.moverCode, 205);
  Ticks(1);
  EXPECT_EQ(g.moverCode, 221);
  Ticks(10);
  EXPECT_EQ(g.moverCode, 205);
}

TEST_F(TickCellsTest, TickCountWrapsAndTheNextSweepComesSixTicksLater) {
  g.tickCount = 65529;
  Ticks(1);  // 65530: a sweep
  EXPECT_EQ(g.moverCode, 221);
  Ticks(5);
  EXPECT_EQ(g.tickCount, 65535);
  EXPECT_EQ(g.moverCode, 221);
  Ticks(1);
  EXPECT_EQ(g.tickCount, 0);
  EXPECT_EQ(g.moverCode, 205);
}

TEST_F(TickCellsTest, RoamingBlockMovesWithItsGroupAndPhase) {
  Put(2, 2, 2, 237, 9);  // roaming, carrying an item
  BoxIn(/*freeIndex=*/2);
  const int blocks = g.blocksLeft;
  Ticks(10);
  EXPECT_EQ(Code(2, 2, 3), 253);
  EXPECT_EQ(GroupAt(g, 2, 2, 3), 72);
  EXPECT_EQ(Code(2, 2, 2), 0);
  EXPECT_EQ(GroupAt(g, 2, 2, 2), 72);
  EXPECT_EQ(g.blocksLeft, blocks);
  // Due again in the very next sweep, now that the mover code has flipped.
  Ticks(10);
  EXPECT_NE(Code(2, 2, 3), 253);
}

TEST_F(TickCellsTest, BoxedInRoamingBlockIsTriedEverySecondSweep) {
  Put(2, 2, 2, 205);
  BoxIn();
  Ticks(10);
  EXPECT_EQ(Code(2, 2, 2), 205);
  Put(2, 2, 3, 161);  // an item opens one side; the item will be overrun
  Ticks(10);
  EXPECT_EQ(Code(2, 2, 2), 205);
  Ticks(10);
  EXPECT_EQ(Code(2, 2, 2), 0);
  EXPECT_EQ(Code(2, 2, 3), 221);
}

TEST_F(TickCellsTest, BrokenRegrowingBlockComesBackAtHundredModTwoHundred) {
  Put(1, 1, 1, 78);  // a broken kind-14 block
  Put(4, 4, 4, 46);  // one that carried an item that was taken
  g.tickCount = 250;
  Ticks(49);
  EXPECT_EQ(Code(1, 1, 1), 78);
  Ticks(1);
  EXPECT_EQ(Code(1, 1, 1), 206);
  EXPECT_EQ(Code(4, 4, 4), 238);
  EXPECT_EQ(g.blocksLeft, 2);
}

TEST_F(TickCellsTest, BreedingBlockPutsDownKindOneBlocks) {
  Put(2, 2, 2, 239, 12);  // breeding, carrying an item
  BoxIn(/*freeIndex=*/4);
  const int blocks = g.blocksLeft;
  g.tickCount = 190;
  Ticks(10);
  EXPECT_EQ(Code(1, 2, 2), 225);
  EXPECT_EQ(GroupAt(g, 1, 2, 2), 96);
  EXPECT_EQ(Code(2, 2, 2), 239);
  EXPECT_EQ(g.blocksLeft, blocks + 1);
  Ticks(200);  // boxed in now: nothing more
  EXPECT_EQ(g.blocksLeft, blocks + 1);
}

TEST_F(TickCellsTest, BlocksLeftStopsAtTheNumberOfCells) {
  g.cellCodes.fill(193);
  CodeAt(g, 0, 0, 0) = 78;
  g.blocksLeft = 216;  // a stale count set up from outside
  g.tickCount = 99;
  Ticks(1);
  EXPECT_EQ(g.blocksLeft, 216);
}

TEST_F(TickCellsTest, FindFreeNeighbourStartsAtARandomIndex) {
  // From (0, 0, 0) only indices 1 (+y), 2 (+z) and 5 (+x) lie in the room.
  std::set<int> found;
  for (int i = 0; i < 60; ++i) {
    const auto c = FindFreeNeighbour(g, machine, 0, 0, 0);
    ASSERT_TRUE(c.has_value());
    found.insert(CellIndex(c->x, c->y, c->z));
  }
  EXPECT_EQ(found, (std::set<int>{CellIndex(0, 1, 0), CellIndex(0, 0, 1), CellIndex(1, 0, 0)}));
  Put(0, 1, 0, 193);
  Put(0, 0, 1, 193);
  Put(1, 0, 0, 193);
  EXPECT_FALSE(FindFreeNeighbour(g, machine, 0, 0, 0).has_value());
}

}  // namespace
}  // namespace qrk::test
