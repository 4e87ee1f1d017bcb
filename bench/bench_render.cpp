// A frame's composition against the floor of one plain page copy: for a
// room where every cell is a block but the ball's tunnel, the densest
// built-in room, an empty one and a sparse one; and the per-frame view
// update.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/vga.h"
#include "math3d/mat4.h"
#include "pack/sprite_archive.h"
#include "platform/machine.h"
#include "platform/system_backend.h"
#include "playtest/play_scene.h"
#include "render/ball_view.h"
#include "render/room_view.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace qrk {
namespace {

// A play-test as it stands at its first frame, on the built sprites.
struct FirstFrame {
  SystemBackend backend;
  Machine machine{backend};
  PlayScene scene;
  std::unique_ptr<GameState> g = std::make_unique<GameState>();
  std::string error;

  // room: a path from the top of the source tree.
  explicit FirstFrame(const char* room) {
    const std::string sprites = std::string(QRK_PLAY_DIR) + "/sprites.csp";
    const std::string roomFile = std::string(QRK_SOURCE_DIR) + "/" + room;
    if (!TryLoadSprites(scene.memory.banks, sprites.c_str()).ok()) error = "no " + sprites;
    if (!ReadRoomFile(*g, roomFile)) error = "cannot read " + roomFile;
    ReadyFirstFrame(machine, *g, scene, 1);
  }
};

// Seconds per copy of one page, the least of a few rounds.
double PageCopySeconds() {
  std::vector<uint8_t> from(kPageBytes, 7), to(kPageBytes);
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    constexpr int kCopies = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i) {
      std::memcpy(to.data(), from.data(), kPageBytes);
      benchmark::DoNotOptimize(to.data());
      benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / kCopies);
  }
  return best;
}

void BM_PageCopyFloor(benchmark::State& state) {
  std::vector<uint8_t> from(kPageBytes, 7), to(kPageBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kPageBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPageBytes);
}
BENCHMARK(BM_PageCopyFloor);

// Also reports page_copies: a frame's time in page copies timed in the
// same run, which holds better than either time on a loaded machine.
void ComposeRoom(benchmark::State& state, const char* room) {
  FirstFrame s(room);
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ComposeScene(*s.g, s.scene);
    benchmark::DoNotOptimize(s.scene.memory.drawPage.data());
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const double frame = took.count() / static_cast<double>(state.iterations());
  state.counters["page_copies"] = frame / PageCopySeconds();
}
void BM_ComposeFrameDense(benchmark::State& state) {
  ComposeRoom(state, "tests/render/rooms/dense.txt");
}
void BM_ComposeFrameDensestBuiltIn(benchmark::State& state) {
  ComposeRoom(state, "rooms/33-grand-finale.txt");
}
void BM_ComposeFrameEmpty(benchmark::State& state) {
  ComposeRoom(state, "tests/render/rooms/shell.txt");
}
void BM_ComposeFrameSparse(benchmark::State& state) {
  ComposeRoom(state, "tests/render/rooms/mixed.txt");
}
BENCHMARK(BM_ComposeFrameDense);
BENCHMARK(BM_ComposeFrameDensestBuiltIn);
BENCHMARK(BM_ComposeFrameEmpty);
BENCHMARK(BM_ComposeFrameSparse);

// A frame's view update while the room turns: transform, lattice, ball.
void BM_UpdateView(benchmark::State& state) {
  FirstFrame s("tests/render/rooms/mixed.txt");
  Mat4RotY(s.g->stepRotation, 0.01f);
  for (auto _ : state) {
    BuildStepTransform(*s.g);
    UpdateRoomView(*s.g);
    UpdateBallView(*s.g);
    benchmark::DoNotOptimize(s.g->latticeScreen.data());
  }
}
BENCHMARK(BM_UpdateView);

}  // namespace
}  // namespace qrk
