// The search for a clearing script: the one-key script of a room that one
// push clears, the block a search could not reach named, the same result
// whatever the threads, a few built-in rooms cleared no later than their
// shipped solutions, and rooms as designers write them.
#include "solver/search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "playtest/headless_play.h"
#include "room/room_file_reader.h"
#include "tests/playtest/played_rooms.h"
#include "tests/solver/designer_rooms.h"

namespace qrk::test {
namespace {

std::shared_ptr<GameState> RoomOf(const FixtureRoom& room) {
  const std::string text = room.Text();
  auto g = std::make_shared<GameState>();
  EXPECT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  g->pushMode = 1;
  g->soundOn = 1;
  return g;
}

SearchResult Solve(const GameState& room, int jobs = 2, int64_t budget = 2000000) {
  SearchOptions search;
  search.jobs = jobs;
  search.stateBudget = budget;
  return SearchForClearing(room, HeadlessOptions{}, search);
}

// The frames the script clears the room in under qroomtool play, 0 when it
// does not.
int64_t Replay(const GameState& room, const std::vector<KeyPress>& keys,
               HeadlessOptions options = {}) {
  std::string script;
  for (const KeyPress& k : keys) script += std::to_string(k.frame) + " key " + k.key + "\n";
  options.events = ScriptEvents(script);
  auto play = std::make_unique<HeadlessPlay>(room, options);
  return play->Run() == PlayEnd::kCleared ? play->Backend().PagesShown() : 0;
}

class Search : public InPlayDirectory {};

TEST_F(Search, ARoomThatOnePushClearsGetsTheOneKeyScript) {
  FixtureRoom room;
  room.blocks = {{2, 3, 2}};  // right below the ball
  const std::shared_ptr<GameState> g = RoomOf(room);
  const SearchResult r = Solve(*g);
  ASSERT_TRUE(r.cleared);
  EXPECT_EQ(r.keys, (std::vector<KeyPress>{{1, '4'}}));
  EXPECT_EQ(Replay(*g, r.keys), r.frames);
  EXPECT_TRUE(r.neverHit.empty());
}

TEST_F(Search, NamesTheBlockNoLineReachedWhenNothingClears) {
  FixtureRoom room;
  room.push = "0";  // the ball never moves
  room.blocks = {{4, 1, 0}};
  const SearchResult r = Solve(*RoomOf(room));
  EXPECT_FALSE(r.cleared);
  EXPECT_EQ(r.leastBlocksLeft, 1);
  ASSERT_EQ(r.neverHit.size(), 1u);
  EXPECT_EQ(r.neverHit[0].cell, (CellCoord{4, 1, 0}));
  EXPECT_EQ(r.neverHit[0].code, 193);
  // It gives up by itself, well before its budget: nothing comes nearer.
  EXPECT_LT(r.states, 100000);
}

TEST_F(Search, TheResultIsTheSameWhateverTheThreads) {
  const std::shared_ptr<GameState> g = RoomOf(DesignerRoom(7));
  const SearchResult one = Solve(*g, 1), three = Solve(*g, 3), eight = Solve(*g, 8);
  for (const SearchResult* r : {&three, &eight}) {
    EXPECT_EQ(r->cleared, one.cleared);
    EXPECT_EQ(r->frames, one.frames);
    EXPECT_EQ(r->keys, one.keys);
    EXPECT_EQ(r->states, one.states);
    EXPECT_EQ(r->framesPlayed, one.framesPlayed);
  }
}

TEST_F(Search, SomeBuiltInRoomsClearNoLaterThanTheirSolutions) {
  // The others are in the difficulty table of docs/rooms.md, from qroomtool
  // solve --report.
  for (const RoomPlay& p : BuiltInSolutions()) {
    if (p.name != "01-first-drop" && p.name != "09-knock-on" && p.name != "24-wall-to-wall") {
      continue;
    }
    SCOPED_TRACE(p.name);
    auto shipped = std::make_unique<HeadlessPlay>(*p.room, p.options);
    ASSERT_EQ(shipped->Run(), PlayEnd::kCleared);
    const SearchResult r = Solve(*p.room);
    ASSERT_TRUE(r.cleared);
    EXPECT_LE(r.frames, shipped->Backend().PagesShown());
    EXPECT_EQ(Replay(*p.room, r.keys), r.frames);
  }
}

// QRK_DESIGNER_ROOMS=N tries N rooms instead of five.
TEST_F(Search, ClearsFourInFiveRoomsAsDesignersWriteThem) {
  const char* asked = std::getenv("QRK_DESIGNER_ROOMS");
  const int rooms = asked ? std::max(1, std::atoi(asked)) : 5;
  int cleared = 0;
  for (int seed = 1; seed <= rooms; ++seed) {
    const std::shared_ptr<GameState> g = RoomOf(DesignerRoom(static_cast<uint32_t>(seed)));
    const SearchResult r = Solve(*g);
    if (!r.cleared) continue;
    ++cleared;
    EXPECT_EQ(Replay(*g, r.keys), r.frames) << "room " << seed;
  }
  std::printf("designer rooms cleared: %d of %d\n", cleared, rooms);
  EXPECT_GE(cleared * 5, rooms * 4);
}

}  // namespace
}  // namespace qrk::test
