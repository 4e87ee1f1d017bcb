#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace qrk {
namespace {

HeadlessOptions WithScript(const char* script, int64_t maxFrames = 360000) {
  HeadlessOptions o;
  PlayScript s = ParsePlayScript(script);
  EXPECT_TRUE(s.ok()) << s.error;
  o.events = std::move(s.events);
  o.maxFrames = maxFrames;
  return o;
}

// Reads every waiting key, as a frame of the play loop does.
std::string Keys(Machine& m) {
  std::string keys;
  while (m.KeyPressed()) {
    uint8_t k = m.ReadKey();
    keys += k ? static_cast<char>(k) : '^';
    if (k == 0) keys += std::to_string(m.ReadKey());
  }
  return keys;
}

TEST(HeadlessClock, AdvancesByPagesWaitsAndIdles) {
  HeadlessOptions o;
  o.startTimeOfDay = 23 * 360000 + 59 * 6000 + 59 * 100 + 98;  // 23:59:59.98
  o.frameTime = 3;
  HeadlessBackend backend(o);
  Machine m(backend);
  EXPECT_EQ(m.GetTime(), 8639998);
  m.PageShown();
  EXPECT_EQ(m.GetTime(), 1);  // past midnight
  m.Delay(4);
  m.Idle();
  m.Idle();
  EXPECT_EQ(backend.Microseconds(), 30000 + 4000 + 2000);
  EXPECT_EQ(m.GetTime(), 1);
  m.Delay(4);
  EXPECT_EQ(m.GetTime(), 2);
  // The timer tick runs on the virtual clock: 18 ticks in one second.
  for (int i = 0; i < 32; ++i) m.PageShown();
  EXPECT_EQ(backend.Microseconds(), 1'000'000);
  EXPECT_EQ(m.TicksRun(), 18);
}

TEST(HeadlessClock, AFrameTakesTheTimeTheScriptSaysOfIt) {
  HeadlessBackend backend(WithScript("2 frame-time 5\n3 frame-time 0\n"));
  Machine m(backend);
  std::vector<int64_t> clock;
  for (int page = 1; page <= 4; ++page) {
    m.PageShown();
    clock.push_back(backend.Microseconds());
  }
  EXPECT_EQ(clock, (std::vector<int64_t>{20000, 70000, 70000, 90000}));
}

TEST(HeadlessInput, EachFramesEventsArriveAfterThePageBeforeIt) {
  HeadlessBackend backend(
      WithScript("1 key a\n1 key Up\n2 key b\n3 mouse 10 20\n3 press left\n4 "
                 "release left\n4 key c\n"));
  Machine m(backend);
  m.Mouse().SetInstalled(true);
  EXPECT_EQ(m.MouseReset(), 0xFFFF);
  EXPECT_EQ(Keys(m), "");  // nothing before the play loop begins
  backend.PlayStarted();
  EXPECT_EQ(Keys(m), "a^72");
  EXPECT_EQ(Keys(m), "");
  m.PageShown();  // page 1
  EXPECT_EQ(Keys(m), "b");
  m.PageShown();
  uint16_t buttons = 0, count = 0;
  int16_t x = 0, y = 0;
  m.MouseGetState(buttons, x, y);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(x, 20);  // driver x is twice the screen x
  EXPECT_EQ(y, 20);
  int16_t mx = 0, my = 0;
  m.MouseMotion(mx, my);
  EXPECT_EQ(mx, 20 - 320);
  EXPECT_EQ(my, (20 - 100) * 2);
  m.PageShown();
  m.MouseReleaseInfo(0, buttons, count, x, y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Keys(m), "c");
  EXPECT_FALSE(backend.InputToCome());
}

TEST(HeadlessInput, NoMouseMeansNoDriverAnswers) {
  HeadlessOptions o;
  o.mouseInstalled = false;
  HeadlessBackend backend(o);
  Machine m(backend);
  EXPECT_EQ(m.MouseReset(), 0);
}

// The frame limit is a fact the play loop asks about at the end of each
// frame; nothing is delivered to end the run, so frame N is as in any
// longer run.
TEST(HeadlessInput, TheFrameLimitDeliversNothing) {
  HeadlessBackend backend(WithScript("3 key x\n3 press right\n9 key y\n", 3));
  Machine m(backend);
  backend.PlayStarted();
  m.PageShown();
  m.PageShown();
  EXPECT_FALSE(backend.FrameLimitReached());
  EXPECT_EQ(Keys(m), "x");
  EXPECT_EQ(m.Mouse().Buttons(), 2);
  m.PageShown();  // frame 3 is the last
  EXPECT_TRUE(backend.FrameLimitReached());
  EXPECT_TRUE(backend.InputToCome());
  EXPECT_EQ(Keys(m), "");
  EXPECT_EQ(m.Mouse().Buttons(), 2);
}

// A script's stop is a frame limit of its own; until it is reached the
// script is not spent.
TEST(HeadlessInput, AStopEndsTheRunAtItsFrame) {
  HeadlessBackend backend(WithScript("1 key a\n3 stop\n"));
  Machine m(backend);
  backend.PlayStarted();
  EXPECT_EQ(Keys(m), "a");
  for (int page = 1; page <= 3; ++page) {
    EXPECT_FALSE(backend.FrameLimitReached());
    EXPECT_TRUE(backend.InputToCome());
    m.PageShown();
  }
  EXPECT_TRUE(backend.FrameLimitReached());
  EXPECT_TRUE(backend.InputToCome());
}

// A driver writes the script as the run goes: input added at a boundary
// is delivered there, after that frame's own; what was consumed is the
// input delivered, the frames' times that differ, and the stop.
TEST(HeadlessInput, WhatIsAddedAtABoundaryIsDeliveredThereAndConsumed) {
  HeadlessBackend backend(WithScript("2 key b\n2 frame-time 2\n5 key y\n"));
  std::vector<int64_t> boundaries;
  backend.onBoundary = [&](int64_t frame) {
    boundaries.push_back(frame);
    if (frame == 2) backend.AddInput(2, KeyEvent({'z', ScanCode::kNone}));
  };
  Machine m(backend);
  backend.PlayStarted();
  backend.TimeNextFrame(7);
  m.PageShown();
  EXPECT_EQ(Keys(m), "bz");
  EXPECT_EQ(backend.Microseconds(), 70000);
  backend.TimeNextFrame(2);  // the frame time: nothing to say
  m.PageShown();
  backend.StopHere();
  EXPECT_TRUE(backend.FrameLimitReached());
  EXPECT_EQ(boundaries, (std::vector<int64_t>{1, 2, 3}));
  std::string consumed;
  for (const ScriptEvent& e : backend.Consumed()) consumed += ScriptLine(e) + "\n";
  EXPECT_EQ(consumed, "1 frame-time 7\n2 key b\n2 key z\n2 frame-time 2\n2 stop\n");
}

// Input that may come from outside at any time: a wait is never ended
// for want of a script, each frame time of it is a boundary.
TEST(HeadlessInput, AnOpenEndedRunWaitsAsLongAsItTakes) {
  HeadlessBackend backend(WithScript("1 press left\n"));
  backend.SetOpenEnded(true);
  int64_t due = 0;
  backend.onBoundary = [&](int64_t frame) { due = frame; };
  Machine m(backend);
  m.Mouse().SetInstalled(true);
  m.MouseReset();
  backend.PlayStarted();
  m.GetTime();
  for (int i = 0; i < 1000; ++i) m.Idle();
  EXPECT_EQ(m.Mouse().Buttons(), 1);
  EXPECT_FALSE(m.KeyPressed());
  EXPECT_EQ(due, 51);
  EXPECT_TRUE(backend.InputToCome());
}

TEST(HeadlessInput, ABusyWaitBringsTheNextFramesEventsEarly) {
  HeadlessBackend backend(WithScript("1 press left\n4 release left\n4 key k\n"));
  Machine m(backend);
  m.Mouse().SetInstalled(true);
  m.MouseReset();
  backend.PlayStarted();
  m.GetTime();
  ASSERT_EQ(m.Mouse().Buttons(), 1);
  // Waiting for the button to come up: each frame time (20 ms) of waiting
  // brings the next frame, so frames 2, 3 and 4 arrive after 60 ms.
  int idles = 0;
  while (m.Mouse().Buttons() != 0) {
    m.Idle();
    ++idles;
  }
  EXPECT_EQ(idles, 60);
  EXPECT_EQ(Keys(m), "k");
  m.PageShown();  // page 1; frame 2's events came long ago
  EXPECT_EQ(Keys(m), "");
  EXPECT_FALSE(backend.InputToCome());
  // A wait for a key that the script will never give is ended as closing
  // a window ends it.
  EXPECT_EQ(m.ReadKey(), 27);
}

TEST(HeadlessPictures, ShotsAndTheLastFrameAreThePagesAsShown) {
  HeadlessBackend backend(WithScript("2 shot two.png\n2 shot again.png\n5 shot never.png\n"));
  std::vector<std::pair<std::string, uint8_t>> shots;
  backend.onShot = [&](const std::string& file, const CapturedFrame& f) {
    shots.emplace_back(file, f.pixels[0]);
  };
  Machine m(backend);
  m.SetVideoMode(kMode13h);
  const uint8_t red[3] = {63, 0, 0};
  m.WriteDacBlock(7, 1, red);
  for (uint8_t page = 1; page <= 3; ++page) {
    m.VideoMemory()[0] = page;
    m.PageShown();
  }
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0], (std::pair<std::string, uint8_t>{"two.png", 2}));
  EXPECT_EQ(shots[1].first, "again.png");
  EXPECT_EQ(backend.LastFrame().pixels[0], 3);
  EXPECT_EQ(backend.LastFrame().dac[21], 63);
  ASSERT_EQ(backend.ShotsNotTaken().size(), 1u);
  EXPECT_EQ(backend.ShotsNotTaken()[0].file, "never.png");
  EXPECT_TRUE(backend.PicturesToCome());
}

TEST(HeadlessSpeaker, TonesAreLoggedOnTheVirtualClock) {
  HeadlessBackend backend(HeadlessOptions{});
  Machine m(backend);
  m.SpeakerOn(400);
  m.Delay(3);
  m.SpeakerOff();
  ASSERT_EQ(backend.Tones().size(), 2u);
  EXPECT_EQ(backend.Tones()[0].hz, 400u);
  EXPECT_EQ(backend.Tones()[1].atMicros, 3000);
  EXPECT_EQ(backend.Tones()[1].hz, 0u);
}

}  // namespace
}  // namespace qrk
