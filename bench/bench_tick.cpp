// The timer tick as a play-test runs it, over many ticks of a room in play:
// the mouse control with the pointer over the view, the effects, the moving
// blocks (with their sweep every so many ticks) and the panel figure.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fixtures/fixture_room.h"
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
  // Roaming, regrowing and breeding blocks, a few of each.
  test::FixtureRoom room;
  for (int i = 0; i < 12; ++i)
    room.blocks.push_back({i % 6, (i * 5) % 6, (i * 7 + 1) % 6, "DEF"[i % 3]});
  const std::string text = room.Text();
  auto g = std::make_unique<GameState>();
  ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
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
