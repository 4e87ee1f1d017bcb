// The PNG of a page as --png writes it: the last page of a built-in
// solution (stars, planet, panel), encoded in memory. Its floor is one pass
// over the page's bytes, the page copy (BM_PageCopyFloor).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/png/page_png.h"
#include "playtest/headless_play.h"
#include "playtest/run_play_test.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace {

void BM_EncodePagePng(benchmark::State& state) {
  auto room = std::make_unique<qrk::GameState>();
  std::ifstream in(std::string(QRK_PLAY_DIR) + "/rooms/13-wanderers.solution");
  if (chdir(QRK_PLAY_DIR) != 0 || !in || !qrk::ReadRoomFile(*room, "rooms/13-wanderers.txt")) {
    state.SkipWithError("no built-in room 13");
    return;
  }
  room->pushMode = 1;
  room->soundOn = 1;
  qrk::HeadlessOptions options;
  const std::string script{std::istreambuf_iterator<char>(in), {}};
  options.events = qrk::ParsePlayScript(script).events;
  auto play = std::make_unique<qrk::HeadlessPlay>(*room, options);
  play->WantTheEnd();
  play->Run();
  const std::unique_ptr<qrk::HeadlessPlay> drawn = play->ReplayDrawn();
  const qrk::CapturedFrame& page = (drawn ? *drawn : *play).Backend().LastFrame();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = qrk::EncodeIndexedPng(page.pixels.data(), 320, 200, page.dac).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * int64_t{320 * 200});
  state.counters["file bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePagePng);

}  // namespace
