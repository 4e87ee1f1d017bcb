/*
 * Checks what taking an item does to the game state: its timers, its pushes, the ball and the cell
 * codes. A test sets the fields it cares about, puts an item in cell (5, 5, 5) and applies the
 * effect; timed effects are then run down with TickEffects. The state g carries over from one take
 * to the next within a test, so the order of the takes matters wherever two effects share a field.
 */
#include "sim/item_effects.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "playtest/state_json.h"
#include "room/room_geometry.h"
#include "sim/centre_out_order.h"
#include "sim/tick_effects.h"
#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

// Takes the effect of an item of group `group` lying in cell (5, 5, 5).
class ItemEffectTest : public SimTest {
 protected:
  // Put stores group * 8 and recounts blocksLeft, so the effect starts from a count that matches
  // the cells.
  void Take(int group) {
    Put(5, 5, 5, 128, group);
    ApplyItemEffect(g, machine, 5, 5, 5);
  }
};

TEST_F(ItemEffectTest, ATimerItemStartsItsOwnTimerWhichRunsOutAndStartsOverWhenTakenAgain) {
  const GameState start = g;
  std::vector<int32_t GameState::*> timers;
  for (const TimerItem& item : kTimerItems) {
    SCOPED_TRACE(std::string(item.effect));
    EXPECT_EQ(std::count(timers.begin(), timers.end(), item.timer), 0) << "a timer of two items";
    timers.push_back(item.timer);
    g = start;
    Put(5, 5, 5, 128, item.group);
    // Copied after Put, so that placing the item does not count as a change. With the one timer
    // set back, the two states must give the same JSON.
    const GameState before = g;
    ApplyItemEffect(g, machine, 5, 5, 5);
    const int32_t full = g.*item.timer;
    EXPECT_GT(full, 0);
    GameState others = g;
    others.*item.timer = before.*item.timer;
    EXPECT_EQ(StateToJson(others), StateToJson(before)) << "more changed than the timer";

    TickEffects(g);
    EXPECT_EQ(g.*item.timer, full - 1);
    // The timer stands at full - 1 here. Finding full afterwards shows that taking the item sets
    // the timer anew; adding would give 2 * full - 1.
    ApplyItemEffect(g, machine, 5, 5, 5);
    EXPECT_EQ(g.*item.timer, full);
    for (int i = 0; i < full; ++i) TickEffects(g);
    EXPECT_EQ(g.*item.timer, 0);
  }
}

TEST_F(ItemEffectTest, EachArmedBreakHasItsItem) {
  Take(24);
  EXPECT_EQ(g.breakSameGroup, 1);
  Take(25);
  EXPECT_EQ(g.breakConnected, 1);
  Take(26);
  EXPECT_EQ(g.breakNeighbours, 1);
}

TEST_F(ItemEffectTest, FastAndSlowStopEachOther) {
  Take(15);
  Take(16);
  EXPECT_EQ(g.fastTimer, 0);
  Take(15);
  EXPECT_EQ(g.slowTimer, 0);
}

// An item cell loses 128: 161 becomes 33, and the taken item's 128 becomes 0. 225 is a block and
// keeps its whole code.
TEST_F(ItemEffectTest, RemoveEveryItemSparesBlocksThatCarryOne) {
  Put(0, 0, 0, 161);
  Put(1, 0, 0, 225);
  Take(11);
  EXPECT_EQ(Code(0, 0, 0), 33);
  EXPECT_EQ(Code(1, 0, 0), 225);
  EXPECT_EQ(Code(5, 5, 5), 0);
}

TEST_F(ItemEffectTest, FillCountsEveryFilledCell) {
  // 216 cells: the item, 65 blocks, 150 empty cells of every empty code.
  for (int i = 0; i < 65; ++i) g.cellCodes[i] = 193;
  // i % 128 runs from 65 to 127 and then from 0 to 86, so each code below 128 occurs and has to be
  // treated as empty.
  for (int i = 65; i < 215; ++i) g.cellCodes[i] = static_cast<uint8_t>(i % 128);
  g.blocksLeft = 65;
  Take(13);
  EXPECT_EQ(g.blocksLeft, 215);
  EXPECT_EQ(Code(5, 5, 5), 128);
  EXPECT_EQ(g.cellCodes[100], 193);
  // 104 is 13 * 8, the same stored group as that of the item taken.
  EXPECT_EQ(g.cellGroups[100], 104);
}

// Both effects overwrite bounceFactor. If elastic saved it again, it would save sticky's 0.00001,
// and the ball would end with that instead of 0.75.
TEST_F(ItemEffectTest, ElasticAndStickyShareTheSavedBounceFactor) {
  g.bounceFactor = 0.75f;
  g.pushSet = 1 << 4;
  Take(20);  // sticky saves 0.75
  EXPECT_EQ(g.bounceFactor, 0.00001f);
  EXPECT_EQ(g.pushSet, 1 << 4);
  Take(14);  // elastic stops sticky and keeps what sticky saved
  EXPECT_EQ(g.stickyTimer, 0);
  EXPECT_EQ(g.bounceFactor, 1.0f);
  EXPECT_EQ(g.pushSet, 0);
  for (int i = 0; i < 407; ++i) TickEffects(g);
  EXPECT_EQ(g.elasticTimer, 0);
  EXPECT_EQ(g.bounceFactor, 0.75f);
}

// The radius is 13 when shrink is taken. Saving that as the base would let the ball regrow to 13
// instead of 8.
TEST_F(ItemEffectTest, ShrinkTakenWhileGrowingKeepsTheFirstBaseRadius) {
  g.ballRadius = 8;
  Take(21);
  EXPECT_EQ(g.baseRadius, 8);
  for (int i = 0; i < 5; ++i) TickEffects(g);
  EXPECT_EQ(g.ballRadius, 13);
  Take(8);
  EXPECT_EQ(g.growTimer, 0);
  EXPECT_EQ(g.shrinkTimer, 294);
  EXPECT_EQ(g.baseRadius, 8);
  TickEffects(g);
  EXPECT_EQ(g.ballRadius, 12);  // from its present size
}

TEST_F(ItemEffectTest, StopEmptiesVelocityAndPushes) {
  g.ballVel = Vec3{1, 2, 3};
  g.pushSet = 1 << 2;
  Take(22);
  EXPECT_EQ(g.ballVel, (Vec3{0, 0, 0}));
  EXPECT_EQ(g.pushSet, 0);
}

// Mode 2 flips all six bits, so an empty set becomes a full one. Mode 1 gives at most one
// direction, the opposite of the lowest set bit: 0b010010 holds bits 1 and 4 and gives bit 0
// alone.
TEST_F(ItemEffectTest, ReversePushes) {
  struct Case {
    int mode;
    uint8_t before, after;
  };
  const Case cases[] = {{2, 0b000001, 0b111110}, {2, 0, 0b111111}, {1, 0b001000, 0b000100},
                        {1, 0b000001, 0b000010}, {1, 0, 0},        {1, 0b010010, 0b000001}};
  for (const Case& c : cases) {
    g.pushMode = static_cast<uint8_t>(c.mode);
    g.pushSet = c.before;
    Take(29);
    EXPECT_EQ(g.pushSet, c.after) << c.mode << " " << int(c.before);
  }
}

TEST(CentreOutOrder, VisitsEveryCellOnceFromTheMiddle) {
  std::set<int> seen;
  for (const CellCoord& c : CentreOutOrder) seen.insert(CellIndex(c.x, c.y, c.z));
  EXPECT_EQ(seen.size(), 216u);
  for (int i = 0; i < 8; ++i) {
    const CellCoord c = CentreOutOrder[i];
    EXPECT_TRUE(c.x >= 2 && c.x <= 3 && c.y >= 2 && c.y <= 3 && c.z >= 2 && c.z <= 3);
  }
  EXPECT_EQ(CentreOutOrder[0], (CellCoord{2, 2, 2}));
  EXPECT_EQ(CentreOutOrder[1], (CellCoord{3, 2, 2}));
  EXPECT_EQ(CentreOutOrder[8], (CellCoord{1, 2, 2}));
}

TEST_F(ItemEffectTest, CentreOutSearchesSkipTheCentralEight) {
  for (int i = 0; i < 8; ++i) {
    const CellCoord c = CentreOutOrder[i];
    Put(c.x, c.y, c.z, 193);
  }
  Take(17);  // a random item in the first free cell
  EXPECT_EQ(Code(1, 2, 2), 128);
  const int group = GroupAt(g, 1, 2, 2);
  EXPECT_TRUE(group % 8 == 0 && group >= 32 && group <= 248) << group;

  // (1, 2, 2) holds an item by now, and the search for the ball's new cell passes over it.
  g.ballVel = Vec3{0.5f, 0, 0};
  Take(31);  // the ball moves to the next free one, (4, 2, 2), keeping its velocity
  EXPECT_EQ(g.ballPos, (Vec3{CellCentre(4), CellCentre(2), CellCentre(2)}));
  EXPECT_EQ(g.ballVel, (Vec3{0.5f, 0, 0}));

  Take(27);  // one block breaks: the first of the order
  EXPECT_EQ(Code(2, 2, 2), 65);
  EXPECT_EQ(g.blocksLeft, 7);
}

// The only cell that is not a block holds the item itself, and that does not count as free either.
TEST_F(ItemEffectTest, AFullRoomGetsNoItemAndKeepsTheBall) {
  g.cellCodes.fill(193);
  g.blocksLeft = 216;
  const Vec3 before = g.ballPos;
  CodeAt(g, 5, 5, 5) = 128;
  GroupAt(g, 5, 5, 5) = 17 * 8;
  ApplyItemEffect(g, machine, 5, 5, 5);
  GroupAt(g, 5, 5, 5) = 31 * 8;
  ApplyItemEffect(g, machine, 5, 5, 5);
  EXPECT_EQ(g.ballPos, before);
  EXPECT_EQ(CountBlocks(g.cellCodes), 215);
}

}  // namespace
}  // namespace qrk::test
