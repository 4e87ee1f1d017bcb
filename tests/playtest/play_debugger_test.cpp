// The debugger of a shown play-test, driven by the frame driver's test
// device: freezing, stepping both ways and branching leave a recording that
// replays to the same end, state, picture, tones and trace; no debugger
// key reaches the game or the recording, and nothing it draws reaches the
// run's own pictures.
#include "playtest/play_debugger.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/playtest/frame_test_device.h"
#include "tests/support/play_directory.h"

namespace qrk {
namespace {

using namespace test;  // NOLINT: the device and its helpers

// Rows below the debugger's lines, where its page is the game's.
constexpr int kBelowLines = 40 * kScreenWidth;

// A play-test shown on a device under the debugger, with what the device
// was shown: the frame each page was of, and whether frozen.
struct Debugged {
  Debugged(const HeadlessOptions& options, TestDevice& device, DriveMode mode)
      : play(*Room(), options, &trace, [&](HeadlessBackend& headless) {
          return std::make_unique<FrameDriver>(headless, device, mode);
        }) {
    device.onPage = [this](const VideoAdapter& page) {
      Seen seen{Debugger().Frame(), Debugger().Frozen(), play.State().ballPos, {}};
      std::copy(page.memory.begin(), page.memory.end(), seen.pixels.begin());
      seen.elapsed = play.State().elapsedTime;
      shown.push_back(seen);
    };
  }
  PlayDebugger& Debugger() { return *play.Debugger(); }

  Played Run() {
    Played run;
    run.end = play.Run();
    // The state and picture as drawing every page leaves them.
    const std::unique_ptr<HeadlessPlay> drawn = play.ReplayDrawn();
    const HeadlessPlay& last = drawn ? *drawn : play;
    run.frames = play.Backend().PagesShown();
    run.state = StateToJson(last.State());
    run.trace = trace.Text();
    run.picture = last.Backend().LastFrame().pixels;
    for (const ToneRecord& t : play.Backend().Tones()) run.tones.emplace_back(t.atMicros, t.hz);
    run.script = ScriptText(play.Backend().Consumed(run.end == PlayEnd::kFrameLimit));
    return run;
  }

  struct Seen {
    int64_t frame;
    bool frozen;
    Vec3 ball;
    std::array<uint8_t, kPageBytes> pixels;
    int32_t elapsed = 0;
  };
  PlayTrace trace;
  HeadlessPlay play;
  std::vector<Seen> shown;
};

using PlayDebuggerTest = test::InPlayDirectory;

// Arrivals of one key every 10 ms from `at`.
void Keys(std::vector<Arrival>& arrivals, int64_t at, int count, const InputEvent& key) {
  for (int i = 0; i < count; ++i) arrivals.push_back({at + i * 10 * kMs, key});
}

bool NoDebuggerKey(const std::string& script) {
  for (const char* key : {"F6", "F7", "F8", "F9"}) {
    if (script.find(key) != std::string::npos) return false;
  }
  return true;
}

// Frozen, ten frames on and five back, then a push: the push is a branch
// from there, the frames gone back over are dropped, and the frozen time
// is not played.
TEST_F(PlayDebuggerTest, StepsBothWaysAndBranchesWhereInputIsGiven) {
  TestDevice device;
  device.arrivals = {
      {300 * kMs, Key('2')}, {1000 * kMs, Special(kFreezeKey)}, {1050 * kMs, Special(kPathKey)}};
  Keys(device.arrivals, 1100 * kMs, 10, Special(kStepKey));
  Keys(device.arrivals, 1600 * kMs, 5, Special(kBackKey));
  device.arrivals.push_back({1800 * kMs, Key('3')});
  device.arrivals.push_back({2000 * kMs, Special(kFreezeKey)});
  device.arrivals.push_back({2600 * kMs, KeyEvent(kEscKey)});
  Debugged run(Options(), device, DriveMode::kLive);
  const Played live = run.Run();
  EXPECT_EQ(live.end, PlayEnd::kEsc);

  // The frames the device was shown frozen: ten on, then back to five on.
  std::vector<int64_t> frozen;
  for (const auto& seen : run.shown) {
    if (seen.frozen) frozen.push_back(seen.frame);
  }
  ASSERT_FALSE(frozen.empty());
  const int64_t at = frozen[0];
  const auto top = std::max_element(frozen.begin(), frozen.end());
  EXPECT_EQ(*top, at + 10);
  EXPECT_EQ(*std::min_element(top, frozen.end()), at + 5);
  // The push is given in the frame after the one gone back to, and the
  // frames stepped over are no longer in the run.
  EXPECT_NE(live.script.find("\n" + std::to_string(at + 6) + " key 3\n"), std::string::npos)
      << live.script;
  EXPECT_TRUE(NoDebuggerKey(live.script)) << live.script;
  // No frame took the time the run stood frozen.
  for (size_t p = live.script.find("frame-time "); p != std::string::npos;
       p = live.script.find("frame-time ", p + 1)) {
    EXPECT_LE(std::stoi(live.script.substr(p + 11)), 3) << live.script;
  }
  const Played replayed = Replay(live);
  EXPECT_TRUE(replayed == live) << live.script;
  // The path and the lines were drawn over the device's page, not into
  // the run's picture.
  EXPECT_FALSE(
      std::equal(live.picture.begin(), live.picture.end(), run.shown.back().pixels.begin()));
}

// Back to every frame, and on again, from snapshots far apart: each page
// is the page first shown of that frame, and the run goes on as its script
// says.
TEST_F(PlayDebuggerTest, GoingBackReachesEveryFrameAsItWas) {
  const std::string script = "2 key 2\n30 key Up\n45 key 5\n70 key p\n80 key x\n200 key Esc\n";
  TestDevice device;
  device.arrivals = {{120 * 20 * kMs, Special(kFreezeKey)}};
  Keys(device.arrivals, 121 * 20 * kMs, 130, Special(kBackKey));
  Keys(device.arrivals, 130 * 20 * kMs + 2000 * kMs, 30, Special(kStepKey));
  device.arrivals.push_back({130 * 20 * kMs + 2500 * kMs, Special(kFreezeKey)});
  Debugged run(Options(script), device, DriveMode::kScript);
  run.Debugger().SetSnapshotBudget(6 * sizeof(PlaySnapshot));
  const Played shown = run.Run();
  EXPECT_TRUE(shown == Alone(script)) << shown.script;
  EXPECT_GE(run.Debugger().SnapshotInterval(), 16);

  std::map<int64_t, const Debugged::Seen*> first;
  size_t checked = 0;
  int64_t lowest = INT64_MAX;
  for (const auto& seen : run.shown) {
    if (first.emplace(seen.frame, &seen).second) continue;
    lowest = std::min(lowest, seen.frame);
    const Debugged::Seen& was = *first.at(seen.frame);
    EXPECT_TRUE(std::equal(seen.pixels.begin() + kBelowLines, seen.pixels.end(),
                           was.pixels.begin() + kBelowLines))
        << "frame " << seen.frame;
    EXPECT_EQ(seen.elapsed, was.elapsed) << "frame " << seen.frame;
    EXPECT_TRUE(seen.ball == was.ball) << "frame " << seen.frame;
    ++checked;
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_GT(checked, 150u);
}

// --from: the script played unseen to the frame, opened frozen there; the
// first key of the user drops the script's lines from its frame on, and
// the recording is the script to there and the live play after.
TEST_F(PlayDebuggerTest, OpensFrozenAtAFrameAndTheFirstKeyTakesOverFromTheScript) {
  const std::string script = "2 key 2\n40 key 5\n150 key 3\n160 frame-time 9\n300 key Esc\n";
  TestDevice device;
  Keys(device.arrivals, 100 * kMs, 3, Special(kStepKey));
  device.arrivals.push_back({300 * kMs, Key('4')});
  device.arrivals.push_back({400 * kMs, Special(kFreezeKey)});
  device.arrivals.push_back({1500 * kMs, KeyEvent(kEscKey)});
  Debugged run(Options(script), device, DriveMode::kScript);
  run.Debugger().OpenAt(100);
  const Played played = run.Run();
  EXPECT_EQ(played.end, PlayEnd::kEsc);
  ASSERT_FALSE(run.shown.empty());
  EXPECT_EQ(run.shown.front().frame, 100);
  EXPECT_TRUE(run.shown.front().frozen);
  EXPECT_EQ(played.script.substr(0, 20), "2 key 2\n40 key 5\n104") << played.script;
  EXPECT_NE(played.script.find("104 key 4\n"), std::string::npos) << played.script;
  for (const char* dropped : {"150 key 3", "frame-time 9", "300 key Esc"}) {
    EXPECT_EQ(played.script.find(dropped), std::string::npos) << played.script;
  }
  EXPECT_TRUE(Replay(played) == played) << played.script;
}

// The way ahead is where the ball goes if nothing is pressed: the run's
// recording to the frame, played on alone.
TEST_F(PlayDebuggerTest, ThePathAheadIsTheRunPlayedOnWithoutInput) {
  TestDevice device;
  device.arrivals = {{200 * kMs, Key('2')},
                     {260 * kMs, Key('5')},
                     {500 * kMs, Special(kPathKey)},
                     {600 * kMs, Special(kFreezeKey)},
                     {800 * kMs, KeyEvent(kEscKey)}};
  std::optional<BallPath> path;
  int64_t at = 0;
  Debugged run(Options(), device, DriveMode::kLive);
  const auto record = device.onPage;
  device.onPage = [&](const VideoAdapter& page) {
    record(page);
    if (!path && run.Debugger().Frozen()) {
      path = run.Debugger().Path();
      at = run.Debugger().Frame();
    }
  };
  const Played live = run.Run();
  ASSERT_TRUE(path);
  ASSERT_GT(path->ahead.size(), 100u);
  ASSERT_FALSE(path->behind.empty());

  std::string upTo;
  for (const ScriptEvent& e : run.play.Backend().Consumed()) {
    if (e.frame <= at) upTo += ScriptLine(e) + "\n";
  }
  HeadlessPlay alone(*Room(), Options(upTo));
  ASSERT_TRUE(alone.Start());
  for (int64_t f = 0; f < at; ++f) alone.Frame();
  EXPECT_TRUE(alone.State().ballPos == path->behind.front());
  for (size_t i = 0; i < path->ahead.size(); ++i) {
    const std::optional<PlayEnd> end = alone.Frame();
    EXPECT_TRUE(alone.State().ballPos == path->ahead[i]) << "frame " << at + 1 + i;
    if (end) break;
  }
  EXPECT_TRUE(Replay(live) == live);
}

}  // namespace
}  // namespace qrk
