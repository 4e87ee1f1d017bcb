// A run cut at frame N ends with the state, the last picture and the frame
// count that a longer run has at frame N, and names its end by what ended
// it: a property over scripts with held buttons, drags, pauses and Esc, cut
// at every frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/run_play_test.h"
#include "playtest/state_json.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tests/support/play_directory.h"

namespace qrk {
namespace {

struct Frame {
  std::string state;
  std::array<uint8_t, kPageBytes> picture;
};

struct Played {
  std::vector<Frame> frames;  // as each page has been shown and its frame ended
  PlayEnd end = PlayEnd::kNoGraphics;
  Frame last;
};

// Keeps the state and the page of every frame.
class Frames : public PlayObserver {
 public:
  Frames(const HeadlessBackend& backend, Played& played) : backend_(backend), played_(played) {}
  void OnEvent(const GameState& g, const PlayEvent& e) override {
    if (e.kind == PlayEventKind::kFrameShown) {
      played_.frames.push_back({StateToJson(g), backend_.LastFrame().pixels});
    }
  }

 private:
  const HeadlessBackend& backend_;
  Played& played_;
};

struct Setting {
  std::string script;
  bool mouse = true;
  bool multiplePushes = false;
};

Played Play(const std::string& room, const Setting& s, int64_t maxFrames) {
  auto g = std::make_unique<GameState>();
  EXPECT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(room.data()), room.size()}));
  g->pushMode = s.multiplePushes ? 2 : 1;
  g->soundOn = 1;
  HeadlessOptions options;
  PlayScript script = ParsePlayScript(s.script);
  EXPECT_TRUE(script.ok()) << script.error;
  options.events = std::move(script.events);
  options.maxFrames = maxFrames;
  options.mouseInstalled = s.mouse;
  options.drawEveryPage = true;  // every page is looked at
  HeadlessBackend backend(std::move(options));
  Machine machine(backend);
  Played played;
  Frames frames(backend, played);
  played.end = RunPlayTest(machine, *g, &frames);
  played.last = {StateToJson(*g), backend.LastFrame().pixels};
  EXPECT_EQ(static_cast<int64_t>(played.frames.size()), backend.PagesShown());
  return played;
}

class ExactStop : public test::InPlayDirectory {};

TEST_F(ExactStop, ACutRunIsTheLongerRunAtThatFrame) {
  test::FixtureRoom room;
  room.blocks = {{0, 0, 5}, {4, 2, 2, '2'}, {2, 4, 2, '1', true, 12}};
  room.walls.assign(6, " . . . . . .  . . . . . .  . . . . . .  # . . . . .");
  const std::string text = room.Text();
  const Setting settings[] = {
      {"1 mouse 160 93\n4 press left\n20 release left\n"},  // a held button
      {"2 key 2\n3 press left\n4 mouse 166 100\n5 mouse 172 100\n6 mouse 178 100\n9 release "
       "left\n"},
      {"1 mouse 210 183\n2 press left\n3 release left\n5 press right\n"},  // a push box, then held
      {"2 key 2\n4 key P\n9 key x\n"},                                     // a pause ended by a key
      {"2 key 6\n3 key p\n7 press left\n9 release left\n"},                // ... by a click
      {"2 key 4\n3 key P\n6 press left\n"},                                // ... never released
      {"2 key 4\n10 key Esc\n"},
      {"1 key 3\n2 key 2\n4 key P\n6 key Esc\n", false, true},  // no mouse, several pushes
  };
  constexpr int64_t kLonger = 30;
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.script);
    const Played longer = Play(text, s, kLonger);
    const int64_t ended = static_cast<int64_t>(longer.frames.size());
    ASSERT_GE(ended, 1);
    EXPECT_EQ(longer.last.state, longer.frames.back().state);
    for (int64_t n = 1; n <= kLonger; ++n) {
      SCOPED_TRACE("cut at " + std::to_string(n));
      const Played cut = Play(text, s, n);
      const int64_t at = std::min(n, ended);
      ASSERT_EQ(static_cast<int64_t>(cut.frames.size()), at);
      EXPECT_EQ(cut.end, n < ended ? PlayEnd::kFrameLimit : longer.end);
      EXPECT_EQ(cut.last.state, longer.frames[at - 1].state);
      EXPECT_TRUE(cut.last.picture == longer.frames[at - 1].picture);
    }
  }
}

}  // namespace
}  // namespace qrk
