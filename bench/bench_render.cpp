// A frame's composition for a dense room (every cell a block but the ball's
// tunnel) and a sparse one, against the floor of one plain page copy; and
// the per-frame view update.
#include <benchmark/benchmark.h>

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

  explicit FirstFrame(const char* room) {
    const std::string sprites = std::string(QRK_PLAY_DIR) + "/sprites.csp";
    const std::string roomFile = std::string(QRK_SOURCE_DIR) + "/tests/render/rooms/" + room;
    if (!TryLoadSprites(scene.memory.banks, sprites.c_str()).ok()) error = "no " + sprites;
    if (!ReadRoomFile(*g, roomFile)) error = "cannot read " + roomFile;
    ReadyFirstFrame(machine, *g, scene, 1);
  }
};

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

void ComposeRoom(benchmark::State& state, const char* room) {
  FirstFrame s(room);
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  for (auto _ : state) {
    ComposeScene(*s.g, s.scene);
    benchmark::DoNotOptimize(s.scene.memory.drawPage.data());
  }
}
void BM_ComposeFrameDense(benchmark::State& state) { ComposeRoom(state, "dense.txt"); }
void BM_ComposeFrameSparse(benchmark::State& state) { ComposeRoom(state, "mixed.txt"); }
BENCHMARK(BM_ComposeFrameDense);
BENCHMARK(BM_ComposeFrameSparse);

// A frame's view update while the room turns: transform, lattice, ball.
void BM_UpdateView(benchmark::State& state) {
  FirstFrame s("mixed.txt");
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
