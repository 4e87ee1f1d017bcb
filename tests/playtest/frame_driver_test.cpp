// The frame driver with its test device (tests/playtest/frame_test_device.h):
// what a live run consumed, written as a script, replays without a device
// to the same end, frame count, state, picture, tones and events.
#include "playtest/frame_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/playtest/frame_test_device.h"
#include "tests/support/play_directory.h"

namespace qrk {
namespace {

using namespace test;  // NOLINT: the device and its helpers

using FrameDriverTest = test::InPlayDirectory;

TEST_F(FrameDriverTest, ALiveRunReplaysExactlyFromWhatItConsumed) {
  TestDevice device;
  // A display whose refresh is not a whole number of hundredths, and
  // presents that now and then miss one.
  device.refresh = {16667, 16667, 16666, 33333, 16667, 8000};
  device.arrivals = {
      {100 * kMs, Move(160, 150)},  // a near wall clicked
      {150 * kMs, Press(0)},
      {200 * kMs, Release(0)},
      {300 * kMs, Key('2')},                  // a push
      {520 * kMs, Special(ScanCode::kUp)},    // turns, two in one frame
      {521 * kMs, Special(ScanCode::kLeft)},  //
      {700 * kMs, Special(ScanCode::kIns)},   // a half turn
      {900 * kMs, Key('p')},                  // a pause ...
      {1400 * kMs, Key('x')},                 // ... ended by a key
      {1700 * kMs, Move(240, 183)},           // a push box clicked
      {1750 * kMs, Press(0)},
      {1800 * kMs, Release(0)},
      {2100 * kMs, Move(100, 80)},  // a drag in the view
      {2150 * kMs, Press(1)},
      {2300 * kMs, Move(120, 90)},
      {2450 * kMs, Move(150, 60)},
      {2600 * kMs, Release(1)},
      {3300 * kMs, Key('P')},  // a pause ended by a click held a while
      {3600 * kMs, Press(0)},
      {3900 * kMs, Release(0)},
      {4200 * kMs, KeyEvent(kEscKey)},
  };
  Driven driver(Options(), device, DriveMode::kLive);
  const Played live = Play(driver);
  EXPECT_EQ(live.end, PlayEnd::kEsc);
  // Every action took effect.
  for (const char* said : {"pushes: -z", "pushes: +x", "pushes: +y", "view turned about x",
                           "view turned about y", "paused", "pause ended"}) {
    EXPECT_NE(live.trace.find(said), std::string::npos) << said << "\n" << live.trace;
  }
  // The game ran at the device's speed: its clock within a hundredth
  // behind, and each frame the time it took.
  const int64_t virtualMicros = driver.core.Microseconds();
  EXPECT_LE(virtualMicros, device.now);
  EXPECT_GT(virtualMicros, device.now - 2 * 16667);
  EXPECT_NE(live.script.find(" frame-time 0\n"), std::string::npos) << live.script;
  EXPECT_NE(live.script.find(" frame-time 3\n"), std::string::npos) << live.script;

  const Played replayed = Replay(live);
  EXPECT_TRUE(replayed == live) << live.script;
  EXPECT_EQ(replayed.script, live.script);
}

// Closing the window while the play-test waits for a button held since it
// ended a pause: the button comes up, Esc arrives, and the recording says
// so.
TEST_F(FrameDriverTest, ClosingTheWindowEndsTheRunAsAnEscThatIsRecorded) {
  TestDevice device;
  device.arrivals = {{200 * kMs, Key('2')}, {500 * kMs, Key('p')}, {800 * kMs, Press(0)}};
  device.closeAt = 1000 * kMs;
  Driven driver(Options(), device, DriveMode::kLive);
  const Played live = Play(driver);
  EXPECT_EQ(live.end, PlayEnd::kEsc);
  EXPECT_NE(live.script.find(" release left\n"), std::string::npos) << live.script;
  EXPECT_NE(live.script.find(" key Esc\n"), std::string::npos) << live.script;
  EXPECT_TRUE(Replay(live) == live) << live.script;
}

// A stop asked for (a save of the room file, F5) ends the run at the end
// of its frame, nothing done to the game; the recording ends with the stop.
TEST_F(FrameDriverTest, AStopEndsTheRunWhereItIsAndIsRecorded) {
  TestDevice device;
  device.arrivals = {{200 * kMs, Key('6')}, {600 * kMs, Special(ScanCode::kF5)}};
  Driven driver(Options(), device, DriveMode::kLive);
  driver.driver.SetStopKey(SpecialKey(ScanCode::kF5));
  const Played live = Play(driver);
  EXPECT_EQ(live.end, PlayEnd::kFrameLimit);
  EXPECT_TRUE(driver.driver.StopRequested());
  EXPECT_EQ(live.script.find("F5"), std::string::npos);
  EXPECT_NE(live.script.find(std::to_string(live.frames) + " stop\n"), std::string::npos)
      << live.script;
  EXPECT_TRUE(Replay(live) == live) << live.script;

  TestDevice saved;
  Driven watched(Options(), saved, DriveMode::kLive);
  watched.driver.stopWanted = [&] { return saved.now >= 300 * kMs; };
  EXPECT_EQ(Play(watched).end, PlayEnd::kFrameLimit);
  EXPECT_GE(saved.now, 300 * kMs);
  EXPECT_LT(saved.now, 300 * kMs + 2 * 16667);
}

// A script shown by a device runs as it runs alone, paced to the device's
// clock; the device's keys still count.
TEST_F(FrameDriverTest, AScriptShownRunsAtItsOwnSpeedAndTakesTheDevicesKeys) {
  const std::string script = "2 key 2\n10 frame-time 50\n60 key Esc\n";
  const Played headless = Alone(script);
  TestDevice device;
  Driven shown(Options(script), device, DriveMode::kScript);
  const Played watched = Play(shown);
  EXPECT_TRUE(watched == headless);
  EXPECT_EQ(watched.frames, 60);
  // 59 frames of 2 hundredths, one of 50, and at most a refresh more.
  EXPECT_GE(device.now, 59 * 20 * kMs + 500 * kMs);
  EXPECT_LE(device.now, 59 * 20 * kMs + 500 * kMs + 16667);

  TestDevice interrupted;
  interrupted.arrivals = {{300 * kMs, KeyEvent(kEscKey)}};
  Driven ended(Options(script), interrupted, DriveMode::kScript);
  const Played early = Play(ended);
  EXPECT_EQ(early.end, PlayEnd::kEsc);
  EXPECT_LT(early.frames, 20);
  EXPECT_TRUE(Replay(early) == early) << early.script;
}

// A device closed once it has been asked for input so many times, however
// little its clock has moved.
class ClosingDevice : public TestDevice {
 public:
  explicit ClosingDevice(int asked) : closeAt_(asked) {}
  void TakeInput(std::vector<InputEvent>& events) override {
    ++asked_;
    TestDevice::TakeInput(events);
  }
  bool CloseRequested() const override { return asked_ >= closeAt_; }

 private:
  int closeAt_;
  int asked_ = 0;
};

// As fast as it runs, a script is the run: the device is shown the pages
// it asks for, its keys go nowhere, and Esc or closing it stops the run
// where it is; the picture and state drawn afterwards are those of that
// frame.
TEST_F(FrameDriverTest, AFastRunIsTheScriptAloneAndAnEndStopsIt) {
  const std::string head = "2 key 2\n10 key Up\n", tail = "200 key Esc\n";
  ClosingDevice device(100);
  device.lookEvery = 1000;  // the first page only
  device.arrivals = {{0, Key('3')}};
  HeadlessOptions options = Options(head + tail);
  options.drawEveryPage = false;
  HeadlessPlay fast(*Room(), options, nullptr, [&](HeadlessBackend& headless) {
    return std::make_unique<FrameDriver>(headless, device, DriveMode::kFast);
  });
  EXPECT_EQ(fast.Run(), PlayEnd::kFrameLimit);
  const int64_t frames = fast.Backend().PagesShown();
  EXPECT_EQ(device.presents, 1);
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 60);

  const Played alone = Alone(head + std::to_string(frames) + " stop\n" + tail);
  EXPECT_EQ(ScriptText(fast.Backend().Consumed()), alone.script);
  const std::unique_ptr<HeadlessPlay> drawn = fast.ReplayDrawn();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->Backend().PagesShown(), alone.frames);
  EXPECT_EQ(StateToJson(drawn->State()), alone.state);
  EXPECT_TRUE(drawn->Backend().LastFrame().pixels == alone.picture);

  // Esc stops it too, and is not in the run.
  TestDevice escaped;
  escaped.arrivals = {{0, KeyEvent(kEscKey)}};
  HeadlessBackend core(Options(head + tail));
  FrameDriver driver(core, escaped, DriveMode::kFast);
  const Played stopped = PlayOn(driver, core);
  EXPECT_EQ(stopped.end, PlayEnd::kFrameLimit);
  EXPECT_EQ(stopped.frames, 1);
  EXPECT_EQ(stopped.script.find("Esc"), std::string::npos) << stopped.script;
}

}  // namespace
}  // namespace qrk
