// The search of qroomtool solve: the states it plays and the frames it
// simulates a second on one thread, on a built-in room of roaming blocks;
// and on a room that takes seconds on one thread, on one thread and on
// every core, whose times say how well the threads share the search (its
// floor: one thread's time over the threads).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "solver/search.h"

namespace {

void Search(benchmark::State& state, const std::string& room, int jobs) {
  if (chdir(QRK_PLAY_DIR) != 0) {  // where sprites.csp is
    state.SkipWithError("no play directory");
    return;
  }
  auto g = std::make_unique<qrk::GameState>();
  if (!qrk::ReadRoomFile(*g, room)) {
    state.SkipWithError(("no " + room).c_str());
    return;
  }
  g->pushMode = 1;
  g->soundOn = 1;
  qrk::SearchOptions search;
  search.jobs = jobs;
  int64_t states = 0, frames = 0;
  for (auto _ : state) {
    const qrk::SearchResult r = qrk::SearchForClearing(*g, qrk::HeadlessOptions{}, search);
    states += r.states;
    frames += r.framesPlayed;
  }
  state.counters["states/s"] =
      benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_SearchRoom(benchmark::State& state) { Search(state, "rooms/13-wanderers.txt", 1); }
BENCHMARK(BM_SearchRoom)->Unit(benchmark::kMillisecond);

// Arg: the threads, 1 or every core.
void BM_SearchThreads(benchmark::State& state) {
  Search(state, "rooms/04-all-six-ways.txt", static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SearchThreads)
    ->Arg(1)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
