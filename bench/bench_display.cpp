// The display's per-frame work: the page copy, quad fills, sprite blits and
// the cursor; and the backdrop, drawn once per play-test.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/still_backend.h"
#include "display/backdrop.h"
#include "display/sprites.h"
#include "display/vga.h"
#include "mouse/mouse.h"
#include "platform/machine.h"

namespace qrk {
namespace {

// Members are built in the order declared, so backend must stay above machine, which is
// constructed from it. The display unit is then started, switched to its mode and pointed at page,
// so the benchmarks draw into ordinary memory.
struct Screen {
  StillBackend backend;
  Machine machine{backend};
  DisplayUnit unit;
  std::vector<uint8_t> page = std::vector<uint8_t>(kPageBytes);
  Screen() {
    StartDisplayUnit(unit, machine);
    EnterVgaMode(unit);
    SetDrawTarget(unit, page.data());
  }
};

// A ball-like sprite: a disc of colours in a transparent square.
std::vector<uint8_t> Disc(int n) {
  std::vector<uint8_t> p(n * n, 1);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Coordinates are doubled to put the centre between pixels when n is even. For n = 8 they
      // run from -7 to 7: the corner gives 49 + 49 = 98, above 64, and stays 1, while pixel (3, 3)
      // gives 2 and is coloured.
      const int dx = 2 * x - n + 1, dy = 2 * y - n + 1;
      if (dx * dx + dy * dy <= n * n) p[y * n + x] = static_cast<uint8_t>(248 + (x + y) % 8);
    }
  return p;
}

void BM_PresentPage(benchmark::State& state) {
  Screen s;
  for (auto _ : state) PresentPage(s.unit);
}
BENCHMARK(BM_PresentPage);

// A wall's worth of quads: 36 tiles of 20 x 20 pixels.
void BM_FillQuadTiles(benchmark::State& state) {
  Screen s;
  for (auto _ : state)
    for (int i = 0; i < 36; ++i) {
      // Six tiles to a row, 22 pixels apart: tile 7 is at x = 62, y = 42.
      const int16_t x = static_cast<int16_t>(40 + (i % 6) * 22),
                    y = static_cast<int16_t>(20 + (i / 6) * 22);
      // The corners go round the tile from the top left by way of the bottom. The lower edge is
      // shifted 2 pixels right, so the sides slant.
      FillQuad(s.unit, x, y, x + 2, y + 20, x + 22, y + 20, x + 20, y, static_cast<uint8_t>(i));
    }
  benchmark::DoNotOptimize(s.page.data());
}
BENCHMARK(BM_FillQuadTiles);

void BM_BlitSprite(benchmark::State& state) {
  Screen s;
  const int n = static_cast<int>(state.range(0));
  const std::vector<uint8_t> disc = Disc(n);
  for (auto _ : state) {
    BlitSprite(s.unit, 100, 50, disc.data(), n, n);
    BlitSpriteTinted(s.unit, 140, 50, disc.data(), n, n, 16);
    // Starts half the sprite's width left of the screen, at -16 for n = 32, so that clipping has
    // work to do.
    BlitSpriteClipped(s.unit, static_cast<int16_t>(-n / 2), 190, disc.data(), n, n);
  }
  benchmark::DoNotOptimize(s.page.data());
}
BENCHMARK(BM_BlitSprite)->Arg(8)->Arg(32);

void BM_DrawMouseCursor(benchmark::State& state) {
  Screen s;
  s.machine.Mouse().SetInstalled(true);
  MouseUnit mouse;
  StartMouseUnit(mouse, s.machine);
  SetCursorShape(mouse, PointerCursor);
  for (auto _ : state) DrawMouseCursor(mouse, s.page.data());
  benchmark::DoNotOptimize(s.page.data());
}
BENCHMARK(BM_DrawMouseCursor);

void BM_BuildBackdrop(benchmark::State& state) {
  Screen s;
  SpriteBanks banks;
  AllocAligned(banks.panelSheet, kPanelSheetSize);
  for (auto _ : state) {
    // A new block each turn, so every build starts from an empty one and its release is timed as
    // well.
    AlignedBlock backdrop;
    BuildBackdrop(s.unit, banks, backdrop, s.page.data());
    benchmark::DoNotOptimize(backdrop.data());
  }
}
BENCHMARK(BM_BuildBackdrop);

}  // namespace
}  // namespace qrk
