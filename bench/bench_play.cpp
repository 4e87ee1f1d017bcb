// qroomtool play's speed: whole headless play-tests of a room whose ball
// keeps bouncing, in frames per second (sprites and backdrop included).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "playtest/headless_play.h"
#include "playtest/run_play_test.h"
#include "playtest/state_json.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace {

// Each iteration reads the room into a new state and plays it on a new backend and machine, so no
// run inherits broken blocks or a moved ball; that setup is inside the timed loop and counts in
// the rate.
void BM_HeadlessPlayTest(benchmark::State& state) {
  if (chdir(QRK_PLAY_DIR) != 0) {  // where sprites.csp is
    state.SkipWithError("no play directory");
    return;
  }
  qrk::test::FixtureRoom room;
  room.blocks = {{0, 0, 5}, {5, 5, 0, '9'}, {1, 4, 2, 'E'}, {4, 1, 3, 'D'}, {2, 3, 4, 'C'}};
  const std::string text = room.Text();
  // Only a view of text, which must therefore outlive the loop.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const qrk::PlayScript script = qrk::ParsePlayScript("1 key 2\n40 key 4\n80 key 6\n");
  int64_t frames = 0;
  for (auto _ : state) {
    auto g = std::make_unique<qrk::GameState>();
    qrk::ReadRoomBytes(*g, bytes);
    g->pushMode = 1;
    g->soundOn = 1;
    qrk::HeadlessOptions options;
    options.maxFrames = state.range(0);
    options.events = script.events;
    qrk::HeadlessBackend backend(options);
    qrk::Machine machine(backend);
    qrk::RunPlayTest(machine, *g);
    // Adds the pages really shown, not maxFrames, so a play that ends early does not inflate the
    // rate.
    frames += backend.PagesShown();
  }
  // The total over all iterations, divided by the measured time: 10 runs of 2000 frames in 0.5 s
  // give 40000.
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessPlayTest)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

struct Solution {
  std::unique_ptr<qrk::GameState> room;
  qrk::HeadlessOptions options;
};

// The built-in rooms with their solutions; none when the play directory is
// missing.
std::vector<Solution> BuiltInSolutions() {
  std::vector<Solution> solutions;
  if (chdir(QRK_PLAY_DIR) != 0) return solutions;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator("rooms")) {
    const std::filesystem::path p = e.path();
    if (p.extension() != ".solution") continue;
    std::ifstream in(p);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    Solution s{std::make_unique<qrk::GameState>(), {}};
    std::filesystem::path room = p;
    if (!qrk::ReadRoomFile(*s.room, room.replace_extension(".txt").string())) continue;
    s.room->pushMode = 1;
    s.room->soundOn = 1;
    s.options.events = qrk::ParsePlayScript(text).events;
    solutions.push_back(std::move(s));
  }
  return solutions;
}

// qroomtool play of the built-in rooms' solutions, as the play tool runs
// them but in one process: frames per second, and how many times faster
// than the play-test runs in real time (50 frames a second). Arg 1: with
// what --state and --png add (the final state as JSON and the last page as
// a PNG, made in memory, with the pages they come from drawn), whose floor
// is the plain replay, Arg 0.
void BM_PlayBuiltInSolutions(benchmark::State& state) {
  const std::vector<Solution> solutions = BuiltInSolutions();
  if (solutions.empty()) {
    state.SkipWithError("no solutions");
    return;
  }
  const bool outputs = state.range(0) != 0;
  int64_t frames = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    for (const Solution& s : solutions) {
      auto play = std::make_unique<qrk::HeadlessPlay>(*s.room, s.options);
      if (outputs) play->WantTheEnd();
      play->Run();
      frames += play->Backend().PagesShown();
      if (!outputs) continue;
      const std::unique_ptr<qrk::HeadlessPlay> drawn = play->ReplayDrawn();
      const qrk::HeadlessPlay& last = drawn ? *drawn : *play;
      bytes += qrk::StateToJson(last.State()).size();
      const qrk::CapturedFrame& page = last.Backend().LastFrame();
      bytes += qrk::EncodeIndexedPng(page.pixels.data(), 320, 200, page.dac).size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["x real time"] =
      benchmark::Counter(static_cast<double>(frames) * 0.02, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayBuiltInSolutions)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
