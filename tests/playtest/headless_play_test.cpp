// Pages nobody sees are not drawn: a run that draws only the pages its
// shots and its last picture need ends exactly as a run that draws every
// page, as a window does: the same outcome, frames, clock, ticks, tones,
// final state and pictures. Over the built-in solutions and random play.
#include "playtest/headless_play.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "playtest/state_json.h"
#include "tests/playtest/played_rooms.h"

namespace qrk::test {
namespace {

struct Outcome {
  PlayEnd end = PlayEnd::kNoGraphics;
  int64_t frames = 0;
  int64_t ticks = 0;
  std::string state;
  std::array<uint8_t, kPageBytes> lastPicture{};
  std::vector<ToneRecord> tones;
  std::map<std::string, std::array<uint8_t, kPageBytes>> shots;
  int64_t pagesDrawn = 0;
};

// The run as qroomtool play makes it, its last page and final state as
// qroomtool play writes them: from a replay of the whole run, or of its
// last frames from the points the run kept.
Outcome Play(const RoomPlay& p, bool everyPage, bool points = false) {
  HeadlessOptions options = p.options;
  options.drawEveryPage = everyPage;
  auto play = std::make_unique<HeadlessPlay>(*p.room, options);
  if (points) play->WantTheEnd();
  Outcome o;
  play->Backend().onShot = [&](const std::string& file, const CapturedFrame& frame) {
    o.shots[file] = frame.pixels;
    ++o.pagesDrawn;
  };
  o.end = play->Run();
  o.frames = play->Backend().PagesShown();
  o.ticks = play->GetMachine().TicksRun();
  o.tones = play->Backend().Tones();
  const std::unique_ptr<HeadlessPlay> drawn = play->ReplayDrawn();
  if (drawn) {
    EXPECT_TRUE(drawn->Play().pages.Complete()) << p.name;
    EXPECT_EQ(drawn->Backend().PagesShown(), o.frames) << p.name;
  }
  const HeadlessPlay& last = drawn ? *drawn : *play;
  o.state = StateToJson(last.State());
  o.lastPicture = last.Backend().LastFrame().pixels;
  EXPECT_EQ(last.Backend().LastFramePage(), o.frames) << p.name;
  return o;
}

void ExpectSameOutcome(const Outcome& all, const Outcome& seen) {
  EXPECT_EQ(seen.end, all.end);
  EXPECT_EQ(seen.frames, all.frames);
  EXPECT_EQ(seen.ticks, all.ticks);
  EXPECT_EQ(seen.state, all.state);
  EXPECT_TRUE(seen.lastPicture == all.lastPicture);
  EXPECT_EQ(seen.tones.size(), all.tones.size());
  EXPECT_TRUE(std::equal(seen.tones.begin(), seen.tones.end(), all.tones.begin(), all.tones.end(),
                         [](const ToneRecord& a, const ToneRecord& b) {
                           return a.atMicros == b.atMicros && a.hz == b.hz;
                         }));
  EXPECT_TRUE(seen.shots == all.shots);
}

void ExpectSameRun(const RoomPlay& p) {
  SCOPED_TRACE(p.name);
  const Outcome all = Play(p, true);
  for (bool points : {false, true}) {
    SCOPED_TRACE(points ? "replayed from the points kept" : "replayed whole");
    ExpectSameOutcome(all, Play(p, false, points));
  }
}

class UndrawnPages : public InPlayDirectory {};

// A play of a fixture room by the script, to the frame limit.
RoomPlay FixturePlay(const char* name, const FixtureRoom& room, const char* script,
                     int64_t maxFrames) {
  const std::string text = room.Text();
  auto g = std::make_shared<GameState>();
  EXPECT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  g->pushMode = 1;
  g->soundOn = 1;
  RoomPlay p{name, g, {}};
  p.options.events = ScriptEvents(script);
  p.options.maxFrames = maxFrames;
  return p;
}

TEST_F(UndrawnPages, TheBuiltInSolutionsPlayAsWithEveryPageDrawn) {
  for (const RoomPlay& p : BuiltInSolutions()) ExpectSameRun(p);
}

TEST_F(UndrawnPages, RandomPlayWithShotsPlaysAsWithEveryPageDrawn) {
  for (const RoomPlay& p : RandomPlays(3000)) ExpectSameRun(p);
}

// Where a ball outside the room lies is kept while it is out, and stays
// so once it is back in the room.
TEST_F(UndrawnPages, ABallThatComesInFromOutsidePlaysAsWithEveryPageDrawn) {
  FixtureRoom room;
  room.startZ = -1;  // in front of the near wall
  room.blocks = {{2, 2, 5}, {0, 0, 0}};
  ExpectSameRun(FixturePlay("from outside", room, "5 key 6\n", 200));
}

TEST_F(UndrawnPages, OnlyTheShotsAndTheLastPageAreDrawn) {
  RoomPlay p = BuiltInSolutions().front();
  p.options.events.push_back({});
  ScriptEvent& shot = p.options.events.back();
  shot.frame = 40;
  shot.kind = ScriptEventKind::kShot;
  shot.file = "forty.png";
  auto play = std::make_unique<HeadlessPlay>(*p.room, p.options);
  play->Run();
  EXPECT_EQ(play->Play().pages.lastDrawn, 40);
  EXPECT_EQ(play->Backend().LastFramePage(), 40);
  const std::unique_ptr<HeadlessPlay> drawn = play->ReplayDrawn();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->Backend().LastFramePage(), play->Backend().PagesShown());
}

// A run that wants its end draws the page it knows to be its last, so that
// nothing is played again: a clear, Esc, the frame limit and a stop. An end
// known only after the page (the ball at rest) is replayed as before.
TEST_F(UndrawnPages, ARunThatWantsItsEndDrawsThePageItKnowsToBeLast) {
  const RoomPlay first = BuiltInSolutions().front();  // no items
  struct Case {
    const char* name;
    const char* script;  // added to the solution's, at frames past its first key
    int64_t maxFrames;
    PlayEnd end;
    bool replayed;
  };
  const Case cases[] = {
      {"cleared", "", 360000, PlayEnd::kCleared, false},
      {"Esc", "30 key Esc\n", 360000, PlayEnd::kEsc, false},
      {"the frame limit", "", 100, PlayEnd::kFrameLimit, false},
      {"a stop", "40 stop\n", 360000, PlayEnd::kFrameLimit, false},
      {"at rest", "", 360000, PlayEnd::kBallAtRest, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomPlay p = first;
    if (c.replayed) {
      p.options.events.clear();  // the ball falls and lies still
    } else {
      for (const ScriptEvent& e : ScriptEvents(c.script)) p.options.events.push_back(e);
    }
    p.options.maxFrames = c.maxFrames;
    auto play = std::make_unique<HeadlessPlay>(*p.room, p.options);
    play->WantTheEnd();
    EXPECT_EQ(play->Run(), c.end);
    EXPECT_EQ(play->Play().pages.lastDrawn == play->Backend().PagesShown(), !c.replayed);
    EXPECT_EQ(play->ReplayDrawn() != nullptr, c.replayed);
  }
}

// Where the last page with an item shows more than one, only drawing it
// tells whose place the state keeps (the last drawn): a run that wants its
// end plays from the point before that page to it. Here the ball takes an
// item that hides the blocks while others lie in the room, and the play
// goes on past the next point.
TEST_F(UndrawnPages, ItemsThatVanishTogetherArePlacedByAReplay) {
  FixtureRoom room;
  room.blocks = {{0, 3, 4, '1', true, 6}, {0, 2, 5, '1', true, 6}, {0, 3, 3, '1', true, 6},
                 {2, 5, 2, '1', true, 4}, {3, 5, 1, '1', true, 6}, {1, 1, 3, '1', true, 5},
                 {2, 1, 2, '1', true, 4}, {0, 0, 0, '9', false, 8}};
  const RoomPlay p =
      FixturePlay("items that vanish together", room,
                  "5 key 4\n21 key 1\n64 key 2\n108 key 5\n134 key 6\n161 key 6\n", 300);
  auto play = std::make_unique<HeadlessPlay>(*p.room, p.options);
  play->WantTheEnd();
  play->Run();
  const PagesDrawn& pages = play->Play().pages;
  EXPECT_FALSE(pages.lastItemPlaced);
  EXPECT_LT(pages.lastWithItem, pages.shown - kReplayPointFrames);
  ExpectSameRun(p);
}

}  // namespace
}  // namespace qrk::test
