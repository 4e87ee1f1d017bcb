#pragma once
// The frame driver's own test device, whose clock moves only as a real one
// would under the run (a present waits for the display's refresh, a sleep
// lasts until its end, a speaker wait its milliseconds) and whose user acts
// at given times; and what a run played on it leaves, to be compared with
// the headless replay of its recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/fixture_room.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/frame_driver.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"
#include "playtest/run_play_test.h"
#include "playtest/state_json.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace qrk::test {

inline constexpr int64_t kMs = 1000;

struct Arrival {
  int64_t at;  // device microseconds
  InputEvent input;
};

class TestDevice : public Backend {
 public:
  std::vector<Arrival> arrivals;
  int64_t closeAt = -1;  // when the user closes the window; -1 never
  // The display's refresh periods, in turn: presents wait for the next.
  std::vector<int64_t> refresh = {16667};
  int64_t now = 0;
  int presents = 0;
  int lookEvery = 1;                                // it wants one page in so many
  std::function<void(const VideoAdapter&)> onPage;  // each page shown

  void ConsoleLine(std::string_view) override {}
  void ErrorLine(std::string_view) override {}
  int64_t Microseconds() override { return now; }
  int32_t TimeOfDay() override { return 0; }
  uint64_t RandomSeed() override { return 99; }
  bool SetGraphics(bool) override { return true; }
  bool PictureWanted() override { return looks_++ % lookEvery == 0; }
  void PageShown(const VideoAdapter& page) override {
    if (onPage) onPage(page);
    now += refresh[presents++ % refresh.size()];
  }
  void PumpEvents(KeyboardBuffer&, MouseDriver&) override {}
  void TakeInput(std::vector<InputEvent>& events) override {
    for (; next_ < arrivals.size() && arrivals[next_].at <= now; ++next_) {
      events.push_back(arrivals[next_].input);
    }
  }
  bool CloseRequested() const override { return closeAt >= 0 && now >= closeAt; }
  void Tone(uint32_t) override {}
  void Wait(uint32_t ms) override { now += ms * kMs; }
  void Idle() override { now += kMs; }
  void SleepUntil(int64_t micros) override { now = std::max(now, micros); }

 private:
  size_t next_ = 0;
  int looks_ = 0;
};

struct Played {
  PlayEnd end = PlayEnd::kNoGraphics;
  int64_t frames = 0;
  std::string state, trace;
  std::array<uint8_t, kPageBytes> picture{};
  std::vector<std::pair<int64_t, uint32_t>> tones;
  std::string script;  // what it consumed
  bool operator==(const Played& o) const {
    return end == o.end && frames == o.frames && state == o.state && trace == o.trace &&
           picture == o.picture && tones == o.tones;
  }
};

inline std::string RoomText() {
  test::FixtureRoom room;
  room.blocks = {{0, 0, 5}, {4, 2, 2, '2'}, {2, 4, 2, '1', true, 12}, {5, 5, 5}};
  return room.Text();
}

inline std::unique_ptr<GameState> Room() {
  auto g = std::make_unique<GameState>();
  const std::string room = RoomText();
  EXPECT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(room.data()), room.size()}));
  g->pushMode = 1;
  g->soundOn = 1;
  return g;
}

inline std::string ScriptText(const std::vector<ScriptEvent>& events) {
  std::string text;
  for (const ScriptEvent& e : events) text += ScriptLine(e) + "\n";
  return text;
}

// The play-test on backend, over the headless machine h.
inline Played PlayOn(Backend& backend, const HeadlessBackend& h) {
  const std::unique_ptr<GameState> g = Room();
  Machine machine(backend);
  PlayTrace trace;
  Played run;
  run.end = RunPlayTest(machine, *g, &trace);
  run.frames = h.PagesShown();
  run.state = StateToJson(*g);
  run.trace = trace.Text();
  run.picture = h.LastFrame().pixels;
  for (const ToneRecord& t : h.Tones()) run.tones.emplace_back(t.atMicros, t.hz);
  run.script = ScriptText(h.Consumed(run.end == PlayEnd::kFrameLimit));
  return run;
}

inline HeadlessOptions Options(const std::string& script = "") {
  HeadlessOptions o;
  o.seed = 7;
  o.drawEveryPage = true;
  PlayScript s = ParsePlayScript(script);
  EXPECT_TRUE(s.ok()) << s.error;
  o.events = std::move(s.events);
  return o;
}

// A run of the headless machine driven by a frame driver.
struct Driven {
  Driven(const HeadlessOptions& options, Backend& device, DriveMode mode)
      : core(options), driver(core, device, mode) {}
  HeadlessBackend core;
  FrameDriver driver;
};

inline Played Play(Driven& driven) { return PlayOn(driven.driver, driven.core); }

// A script played on the headless machine alone.
inline Played Alone(const std::string& script) {
  HeadlessBackend alone(Options(script));
  return PlayOn(alone, alone);
}

inline Played Replay(const Played& live) { return Alone(live.script); }

inline InputEvent Key(char c) { return KeyEvent({static_cast<uint8_t>(c), ScanCode::kNone}); }
inline InputEvent Special(ScanCode scan) { return KeyEvent(SpecialKey(scan)); }
inline InputEvent Move(int16_t x, int16_t y) { return MouseEvent(x, y); }
inline InputEvent Press(uint8_t b) { return ButtonEvent(InputKind::kPress, b); }
inline InputEvent Release(uint8_t b) { return ButtonEvent(InputKind::kRelease, b); }

}  // namespace qrk::test
