// The play debugger's way back: at the end of a ten-minute live play (30000
// frames of 2 hundredths, a push now and then), the time to take the play
// to a frame anywhere in it, and the memory its snapshots take.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "fixtures/fixture_room.h"
#include "platform/backend.h"
#include "playtest/frame_driver.h"
#include "playtest/headless_play.h"
#include "playtest/play_debugger.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace {

constexpr int64_t kFrameMicros = 20000;
constexpr int64_t kTenMinutes = 600'000'000;

// A user who pushes every few seconds and, after ten minutes, freezes the
// play; frozen, the benchmark's loop runs where the debugger waits.
class TenMinutes : public qrk::Backend {
 public:
  std::function<void()> whileFrozen;

  void ConsoleLine(std::string_view) override {}
  void ErrorLine(std::string_view) override {}
  int64_t Microseconds() override { return now_; }
  int32_t TimeOfDay() override { return 0; }
  uint64_t RandomSeed() override { return 1; }
  bool SetGraphics(bool) override { return true; }
  void PageShown(const qrk::VideoAdapter&) override { now_ += kFrameMicros; }
  void PumpEvents(qrk::KeyboardBuffer&, qrk::MouseDriver&) override {}
  void TakeInput(std::vector<qrk::InputEvent>& events) override {
    if (now_ >= kTenMinutes) {
      if (!frozen_) events.push_back(qrk::KeyEvent(qrk::SpecialKey(qrk::kFreezeKey)));
      frozen_ = true;
      return;
    }
    if (now_ >= nextPush_) {
      events.push_back(qrk::KeyEvent({static_cast<uint8_t>('1' + pushes_++ % 6), {}}));
      nextPush_ += 3'100'000;
    }
  }
  bool CloseRequested() const override { return done_; }
  void Tone(uint32_t) override {}
  void Wait(uint32_t ms) override { now_ += ms * 1000; }
  void Idle() override { now_ += 1000; }
  void SleepUntil(int64_t micros) override {
    if (frozen_ && !done_) {
      whileFrozen();
      done_ = true;
    }
    now_ = std::max(now_, micros);
  }

 private:
  int64_t now_ = 0;
  int64_t nextPush_ = 500'000;
  int pushes_ = 0;
  bool frozen_ = false;
  bool done_ = false;
};

void BM_GoBackInATenMinutePlay(benchmark::State& state) {
  if (chdir(QRK_PLAY_DIR) != 0) {  // where sprites.csp is
    state.SkipWithError("no play directory");
    return;
  }
  qrk::test::FixtureRoom room;
  room.blocks = {{0, 0, 5, 'F'}, {5, 5, 0, 'F'}, {1, 4, 2, 'F'}, {4, 1, 3, 'F'}, {2, 3, 4, 'F'}};
  const std::string text = room.Text();
  auto g = std::make_unique<qrk::GameState>();
  qrk::ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  g->pushMode = 1;
  g->soundOn = 1;
  TenMinutes user;
  qrk::HeadlessOptions options;
  qrk::HeadlessPlay play(*g, options, nullptr, [&](qrk::HeadlessBackend& headless) {
    return std::make_unique<qrk::FrameDriver>(headless, user, qrk::DriveMode::kLive);
  });
  qrk::PlayDebugger& debugger = *play.Debugger();
  int64_t frames = 0;
  user.whileFrozen = [&] {
    frames = debugger.LastFrame();
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> anywhere(1, frames);
    for (auto _ : state) debugger.GoTo(anywhere(random));
  };
  play.Run();
  state.counters["frames played"] = static_cast<double>(frames);
  state.counters["snapshot MB"] = static_cast<double>(debugger.SnapshotBytes()) / (1 << 20);
  state.counters["snapshot every"] = static_cast<double>(debugger.SnapshotInterval());
}
BENCHMARK(BM_GoBackInATenMinutePlay)->Unit(benchmark::kMicrosecond);

}  // namespace
