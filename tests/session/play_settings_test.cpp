#include "session/play_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrk {
namespace {

ScriptEvent At(int64_t frame, InputEvent input) {
  ScriptEvent e;
  e.frame = frame;
  e.input = input;
  return e;
}

// A recording says the room and every option that shapes its run, then
// what the run consumed, one line each.
TEST(PlayRecording, SaysTheRoomTheOptionsAndWhatTheRunConsumed) {
  RunOptions o;
  o.multiplePushes = true;
  o.silent = true;
  o.noMouse = true;
  o.seed = 12345678901234ull;
  o.frameTime = 3;
  o.startTimeOfDay = 23 * 360000 + 59 * 6000 + 58 * 100 + 7;
  ScriptEvent time;
  time.frame = 2;
  time.kind = ScriptEventKind::kFrameTime;
  time.hundredths = 1;
  ScriptEvent stop;
  stop.frame = 9;
  stop.kind = ScriptEventKind::kStop;
  const std::vector<ScriptEvent> consumed = {At(1, KeyEvent(kEscKey)), time,
                                             At(2, MouseEvent(7, 8)),
                                             At(2, ButtonEvent(InputKind::kPress, 2)), stop};
  const std::string text = RecordingText(o, "The room   ", consumed);
  EXPECT_EQ(text.substr(text.find("room ")),
            "room The room\n"
            "--seed 12345678901234\n"
            "--clock 23:59:58.07\n"
            "--frame-time 3\n"
            "-me\n"
            "-ns\n"
            "--no-mouse\n"
            "1 key Esc\n"
            "2 frame-time 1\n"
            "2 mouse 7 8\n"
            "2 press middle\n"
            "9 stop\n");

  // Read back, it gives the same options and events.
  const PlayScript s = ParsePlayScript(text);
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.room, "The room");
  RunOptions read;
  int line = 0;
  EXPECT_EQ(ApplyScriptOptions(s.options, read, line), "");
  EXPECT_TRUE(read.multiplePushes);
  EXPECT_TRUE(read.silent);
  EXPECT_TRUE(read.noMouse);
  EXPECT_EQ(read.seed, o.seed);
  EXPECT_EQ(read.frameTime, 3);
  EXPECT_EQ(read.startTimeOfDay, o.startTimeOfDay);
  ASSERT_EQ(s.events.size(), consumed.size());
  for (size_t i = 0; i < consumed.size(); ++i) {
    ScriptEvent e = s.events[i];
    e.line = 0;
    EXPECT_EQ(e, consumed[i]) << i;
  }
}

TEST(PlayRecording, AnUnnamedRoomAndTheDefaultsAreSaidPlainly) {
  const std::string text = RecordingText(RunOptions{}, "", {});
  EXPECT_EQ(text.find("room "), std::string::npos);
  EXPECT_NE(text.find("\n--seed 1\n--clock 12:00:00.00\n--frame-time 2\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("--frame-time 2\n")) << text;
}

}  // namespace
}  // namespace qrk
