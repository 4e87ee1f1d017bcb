// The simulation's hot paths: one step of the ball, and one timer tick of
// effects and cells on a full room.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/still_backend.h"
#include "fixtures/fixture_room.h"
#include "mouse/mouse.h"
#include "platform/machine.h"
#include "playtest/play_setup.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "sim/cell_codes.h"
#include "sim/step_ball.h"
#include "sim/tick_cells.h"
#include "sim/tick_effects.h"

namespace qrk {
namespace {

// The fixture room as -t starts it, its ball flying off diagonally from
// the middle of the room.
std::unique_ptr<GameState> StartPlay(Machine& machine) {
  test::FixtureRoom room;
  room.bounce.assign(1, '1');  // the ball keeps its speed, so every step is alike
  const std::string text = room.Text();
  auto g = std::make_unique<GameState>();
  ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  g->pushMode = 1;
  g->soundOn = 1;
  MouseUnit mouse{};
  SetUpPlay(machine, *g, mouse);
  g->ballVel = Vec3{1.3f, 0.9f, -1.1f};
  return g;
}

// The ball flies through a room whose blocks fill every cell but a hollow
// 4 x 4 x 4 in the middle; the blocks are tough and get their kind back
// after every dent, so the step keeps hitting faces, edges and corners.
void BM_StepBall(benchmark::State& state) {
  StillBackend backend;
  Machine machine(backend);
  const std::unique_ptr<GameState> start = StartPlay(machine);
  GameState& g = *start;
  for (int z = 0; z < 6; ++z)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const bool shell = x == 0 || x == 5 || y == 0 || y == 5 || z == 0 || z == 5;
        CodeAt(g, x, y, z) = shell ? 202 : 0;
      }
  g.blocksLeft = static_cast<uint16_t>(CountBlocks(g.cellCodes));
  for (auto _ : state) {
    StepBall(g, machine);
    if (g.blockHitThisStep) {
      for (uint8_t& code : g.cellCodes) {
        if (code != 0) code = 202;
      }
    }
    benchmark::DoNotOptimize(g.ballPos);
  }
}
BENCHMARK(BM_StepBall);

// A full room of roaming and breeding blocks, every effect running: the
// heaviest tick, a sweep in which every cell looks for a free neighbour.
void BM_TickEffectsAndCells(benchmark::State& state) {
  StillBackend backend;
  Machine machine(backend);
  const std::unique_ptr<GameState> start = StartPlay(machine);
  GameState& g = *start;
  for (int i = 0; i < kCells; ++i) g.cellCodes[i] = i % 3 == 0 ? 205 : i % 3 == 1 ? 221 : 207;
  g.blocksLeft = kCells;
  for (int32_t* timer :
       {&g.hideBlocksTimer, &g.hideBallTimer, &g.zoomTimer, &g.spinXTimer, &g.spinYTimer,
        &g.spinZTimer, &g.shrinkTimer, &g.growTimer, &g.openWallsTimer, &g.closedWallsTimer,
        &g.elasticTimer, &g.stickyTimer, &g.fastTimer, &g.slowTimer, &g.clockStopTimer,
        &g.pierceTimer, &g.reverseTimer, &g.revealTimer}) {
    *timer = 1 << 30;
  }
  for (auto _ : state) {
    g.tickCount = 199;  // the next tick sweeps and breeds
    TickEffects(g);
    TickCells(g, machine);
    benchmark::DoNotOptimize(g.cellCodes);
  }
}
BENCHMARK(BM_TickEffectsAndCells);

}  // namespace
}  // namespace qrk
