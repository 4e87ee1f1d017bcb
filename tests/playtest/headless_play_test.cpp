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
  if (points) play->KeepReplayPoints();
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
  const std::string text = room.Text();
  auto g = std::make_shared<GameState>();
  ASSERT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  g->pushMode = 1;
  g->soundOn = 1;
  RoomPlay p{"from outside", g, {}};
  p.options.events = ScriptEvents("5 key 6\n");
  p.options.maxFrames = 200;
  ExpectSameRun(p);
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

}  // namespace
}  // namespace qrk::test
