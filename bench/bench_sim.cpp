// The simulation's hot paths: one step of the ball, and one timer tick of
// effects and cells on a full room.
#include <benchmark/benchmark.h>

#include "bench/still_backend.h"
#include "platform/machine.h"
#include "room/game_state.h"
#include "sim/cell_codes.h"
#include "sim/step_ball.h"
#include "sim/tick_cells.h"
#include "sim/tick_effects.h"

namespace qrk {
namespace {

void StartPlay(GameState& g) {
  g.ballRadius = 8;
  g.bounceFactor = 1.0f;
  g.pushStrength = 20.0f;
  g.pushMode = 1;
  g.soundOn = 1;
  g.ballInRoom = 1;
  g.moverCode = 205;
  g.roomCentre = Vec3{0, 0, 460};
  g.ballPos = Vec3{-16, -16, -16};
  g.ballVel = Vec3{1.3f, 0.9f, -1.1f};
}

// The ball flies through a room whose blocks fill every cell but a hollow
// 4 x 4 x 4 in the middle; the blocks are tough and get their kind back
// after every dent, so the step keeps hitting faces, edges and corners.
void BM_StepBall(benchmark::State& state) {
  StillBackend backend;
  Machine machine(backend);
  GameState g{};
  StartPlay(g);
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
  GameState g{};
  StartPlay(g);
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
