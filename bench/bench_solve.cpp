// The search of qroomtool solve on one thread: the states it plays and the
// frames it simulates a second, on a built-in room of roaming blocks.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "solver/search.h"

namespace {

void BM_SearchRoom(benchmark::State& state) {
  if (chdir(QRK_PLAY_DIR) != 0) {  // where sprites.csp is
    state.SkipWithError("no play directory");
    return;
  }
  auto room = std::make_unique<qrk::GameState>();
  if (!qrk::ReadRoomFile(*room, "rooms/13-wanderers.txt")) {
    state.SkipWithError("no rooms/13-wanderers.txt");
    return;
  }
  room->pushMode = 1;
  room->soundOn = 1;
  qrk::SearchOptions search;
  search.jobs = 1;
  int64_t states = 0, frames = 0;
  for (auto _ : state) {
    const qrk::SearchResult r = qrk::SearchForClearing(*room, qrk::HeadlessOptions{}, search);
    states += r.states;
    frames += r.framesPlayed;
  }
  state.counters["states/s"] =
      benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchRoom)->Unit(benchmark::kMillisecond);

}  // namespace
