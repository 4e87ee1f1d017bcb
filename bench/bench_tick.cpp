// The timer tick as a play-test runs it, over many ticks of a room in play:
// the mouse control with the pointer over the view, the effects, the moving
// blocks (with their sweep every so many ticks) and the panel figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "mouse/mouse.h"
#include "pack/aligned_block.h"
#include "pack/sprite_archive.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/play_setup.h"
#include "playtest/play_test.h"
#include "playtest/tick_handler.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace qrk {
namespace {

void BM_TimerTick(benchmark::State& state) {
  HeadlessBackend backend{HeadlessOptions{}};
  Machine machine(backend);
  auto g = std::make_unique<GameState>();
  const std::string room = std::string(QRK_SOURCE_DIR) + "/rooms/13-wanderers.txt";
  if (!ReadRoomFile(*g, room)) {
    state.SkipWithError(("cannot read " + room).c_str());
    return;
  }
  DisplayUnit unit{};
  MouseUnit mouse{};
  StartMouseUnit(mouse, machine);
  ResetMouse(mouse, *g);
  SetUpPlay(machine, *g, mouse);
  SetMousePosition(mouse, 160, 93);
  SpriteBanks banks;
  AlignedBlock backdrop, drawPage;
  PlayTest play{machine, *g, mouse, {unit, banks, mouse, backdrop, drawPage}};
  for (auto _ : state) {
    TickHandler(&play);
    benchmark::DoNotOptimize(g->cellCodes);
  }
}
BENCHMARK(BM_TimerTick);

}  // namespace
}  // namespace qrk
