/*
 * Fills a page with randomly placed stars, then up to three panel sprites over them. All drawing
 * goes through the unit's current draw target, which is pointed at the backdrop for the duration
 * and at drawPage afterwards. The unit's machine must be set beforehand, as it supplies every
 * random number.
 */
#include "display/backdrop.h"

#include <cmath>
#include <cstring>

#include "display/sprites.h"

namespace qrk {

namespace {

constexpr int kGreyShades = 14;  // colours 240 to 253
constexpr int kBrightStars = 52;

// The darker the grey, the more stars: nearest(400 / (i + 1)).
int GreyStars(int i) {
  // 400 for i = 0, 133 for i = 2, 29 for i = 13; 1300 over the 14 shades.
  return static_cast<int>(std::nearbyint(400.0f / static_cast<float>(i + 1)));
}

// Present by chance, at a random place that keeps it on the page.
void MaybeDecorate(DisplayUnit& unit, const SpriteBanks& banks, uint32_t xRange, uint32_t yRange,
                   uint8_t sprite) {
  Machine& m = *unit.machine;
  if (m.Random(2) != 1) return;
  // x and y are drawn in separate statements because C++ leaves the order of evaluating arguments
  // open, and a seed should give one picture.
  const auto x = static_cast<int16_t>(m.Random(xRange));
  const auto y = static_cast<int16_t>(m.Random(yRange));
  DrawPanelSprite(unit, banks, x, y, sprite);
}

}  // namespace

void BuildBackdrop(DisplayUnit& unit, const SpriteBanks& banks, AlignedBlock& backdropPage,
                   uint8_t* drawPage) {
  Machine& m = *unit.machine;
  AllocAligned(backdropPage, kMaxAlignedBlock);
  std::memset(backdropPage.data(), 0, kPageBytes);
  SetDrawTarget(unit, backdropPage.data());
  for (int i = 0; i < kGreyShades; ++i)
    for (int n = GreyStars(i); n > 0; --n) {
      const auto x = static_cast<int16_t>(m.Random(kScreenWidth));
      const auto y = static_cast<int16_t>(m.Random(kScreenHeight));
      PutPixel(unit, x, y, static_cast<uint8_t>(240 + i));
    }
  for (int n = 0; n < kBrightStars; ++n) {
    const auto x = static_cast<int16_t>(m.Random(kScreenWidth));
    const auto y = static_cast<int16_t>(m.Random(kScreenHeight));
    PutPixel(unit, x, y, static_cast<uint8_t>(m.Random(20) + 8));
  }
  MaybeDecorate(unit, banks, 264, 162, 22);
  MaybeDecorate(unit, banks, 287, 177, 21);
  MaybeDecorate(unit, banks, 290, 185, 23);
  // Without this, later drawing would land in the backdrop.
  SetDrawTarget(unit, drawPage);
}

}  // namespace qrk
