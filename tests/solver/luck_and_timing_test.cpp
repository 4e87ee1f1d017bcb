// What a script's luck and timing say about a room: a script played with
// many seeds side by side as each seed's own run plays it, the search for
// a script that clears with every seed, and the timing windows of a
// clearing script checked at their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "playtest/headless_play.h"
#include "solver/search.h"
#include "solver/seed_runs.h"
#include "solver/timing_windows.h"
#include "tests/playtest/played_rooms.h"

namespace qrk::test {
namespace {

class LuckAndTiming : public InPlayDirectory {
 protected:
  // The shipped room and its solution.
  static RoomPlay Shipped(const std::string& name) {
    for (RoomPlay& p : BuiltInSolutions()) {
      if (p.name == name) return p;
    }
    ADD_FAILURE() << "no room " << name;
    return {};
  }
};

struct Played {
  PlayEnd end;
  int64_t frames;
};

Played PlayAlone(const GameState& room, HeadlessOptions options, uint64_t seed) {
  options.seed = seed;
  auto play = std::make_unique<HeadlessPlay>(room, options);
  const PlayEnd end = play->Run();
  return {end, play->Backend().PagesShown()};
}

HeadlessOptions WithKeys(const std::vector<KeyPress>& keys) {
  std::string script;
  for (const KeyPress& k : keys) script += std::to_string(k.frame) + " key " + k.key + "\n";
  HeadlessOptions options;
  options.events = ScriptEvents(script);
  return options;
}

TEST_F(LuckAndTiming, SeedsSideBySideEndAsEachSeedAlone) {
  for (const char* name : {"13-wanderers", "01-first-drop"}) {
    SCOPED_TRACE(name);
    const RoomPlay p = Shipped(name);
    const std::vector<SeedOutcome> outcomes =
        PlayWithSeeds(*p.room, p.options, SeedRange(5, 16), 4);
    ASSERT_EQ(outcomes.size(), 12u);
    bool differ = false;
    for (const SeedOutcome& o : outcomes) {
      const Played alone = PlayAlone(*p.room, p.options, o.seed);
      EXPECT_EQ(o.end, alone.end) << o.seed;
      EXPECT_EQ(o.frames, alone.frames) << o.seed;
      // Roaming blocks draw on the generator; the first room's play does
      // not (its figure's idle poses are only shown).
      EXPECT_EQ(o.drewOnGenerator, std::string(name) == "13-wanderers") << o.seed;
      differ |= o.end != outcomes[0].end || o.frames != outcomes[0].frames;
    }
    EXPECT_EQ(differ, std::string(name) == "13-wanderers");
  }
}

TEST_F(LuckAndTiming, ASearchWithSeedsClearsWithEachWhereOneSeedsScriptDoesNot) {
  const RoomPlay p = Shipped("13-wanderers");
  const std::vector<uint64_t> seeds = SeedRange(1, 4);
  SearchOptions search;
  search.jobs = 3;
  const SearchResult lucky = SearchForClearing(*p.room, HeadlessOptions{}, search);
  ASSERT_TRUE(lucky.cleared);
  size_t luckyClears = 0;
  for (uint64_t seed : seeds) {
    luckyClears += PlayAlone(*p.room, WithKeys(lucky.keys), seed).end == PlayEnd::kCleared;
  }
  EXPECT_LT(luckyClears, seeds.size());

  search.seeds = seeds;
  const SearchResult every = SearchForClearing(*p.room, HeadlessOptions{}, search);
  ASSERT_TRUE(every.cleared);
  EXPECT_EQ(every.mostSeedsCleared, 4);
  int64_t last = 0;
  for (uint64_t seed : seeds) {
    const Played alone = PlayAlone(*p.room, WithKeys(every.keys), seed);
    EXPECT_EQ(alone.end, PlayEnd::kCleared) << seed;
    last = std::max(last, alone.frames);
  }
  EXPECT_EQ(last, every.frames);

  // The same on any number of threads.
  search.jobs = 1;
  const SearchResult one = SearchForClearing(*p.room, HeadlessOptions{}, search);
  EXPECT_EQ(one.keys, every.keys);
  EXPECT_EQ(one.states, every.states);
}

TEST_F(LuckAndTiming, AWindowsFramesClearAndTheFramesOutsideDoNot) {
  for (const char* name : {"05-hard-knocks", "13-wanderers", "24-wall-to-wall"}) {
    SCOPED_TRACE(name);
    const RoomPlay p = Shipped(name);
    const Played own = PlayAlone(*p.room, p.options, p.options.seed);
    ASSERT_EQ(own.end, PlayEnd::kCleared);
    const std::vector<KeyWindow> windows = TimingWindows(*p.room, p.options, own.frames, 4);
    ASSERT_FALSE(windows.empty());
    const int64_t limit = own.frames + kWindowGrace;  // a trial's frames
    auto clearsAt = [&](const KeyWindow& w, int64_t frame) {
      HeadlessOptions moved = p.options;
      moved.maxFrames = limit;
      moved.events[w.event].frame = frame;
      std::stable_sort(
          moved.events.begin(), moved.events.end(),
          [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
      return PlayAlone(*p.room, moved, p.options.seed).end == PlayEnd::kCleared;
    };
    for (const KeyWindow& w : windows) {
      SCOPED_TRACE(w.frame);
      EXPECT_EQ(p.options.events[w.event].frame, w.frame);
      EXPECT_LE(w.first, w.frame);
      EXPECT_GE(w.last, w.frame);
      EXPECT_TRUE(clearsAt(w, w.first));
      EXPECT_TRUE(clearsAt(w, w.last));
      // The trials go no farther than kWindowReach either way.
      const int64_t earliest = std::max<int64_t>(1, w.frame - kWindowReach);
      const int64_t latest = w.frame + kWindowReach;
      if (w.first > earliest) {
        EXPECT_FALSE(clearsAt(w, w.first - 1));
      }
      if (w.last < latest) {
        EXPECT_FALSE(clearsAt(w, w.last + 1));
      }
      EXPECT_EQ(w.earlier, w.first == w.frame - kWindowReach);
      EXPECT_EQ(w.later, w.last == latest);
    }
    const KeyWindow* tightest = TightestWindow(windows);
    for (const KeyWindow& w : windows) EXPECT_GE(w.Frames(), tightest->Frames());
  }
}

}  // namespace
}  // namespace qrk::test
