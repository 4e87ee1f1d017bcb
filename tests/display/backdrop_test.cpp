/*
 * Checks the star field by replaying its random draws. Build seeds the machine and calls
 * BuildBackdrop; Replay seeds a Random32 alike and paints the expected page itself. The two agree
 * only if the draws come in the same order with the same bounds, so a draw added, dropped or moved
 * in BuildBackdrop shows up as a different picture.
 */
#include "display/backdrop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"
#include "tests/display/page_fixture.h"
#include "tests/display/sheets.h"

namespace qrk {
namespace {

// The decorations as solid rectangles of their own colours.
struct Decoration {
  uint8_t sprite;
  int width, height;
  uint8_t colour;
  uint32_t xRange, yRange;
};
// Each range is the screen size less the sprite size, as in 320 - 56 = 264 and 200 - 38 = 162.
// Below excludes its bound, so the largest x is 263 and the sprite ends at column 319.
constexpr Decoration kDecorations[] = {
    {22, 56, 38, 100, 264, 162}, {21, 33, 23, 101, 287, 177}, {23, 30, 15, 102, 290, 185}};
constexpr int kGreyStars[14] = {400, 200, 133, 100, 80, 67, 57, 50, 44, 40, 36, 33, 31, 29};

class Backdrop : public test::PageTest {
 protected:
  Backdrop() {
    for (const Decoration& d : kDecorations)
      test::PutSolid(banks_.panelSheet, PanelSpriteOffsets[d.sprite], d.width, d.height, d.colour);
  }

  // The field that the draws of a generator seeded with seed must give.
  static std::vector<uint8_t> Replay(uint64_t seed, int& decorations) {
    Random32 r;
    r.Seed(seed);
    std::vector<uint8_t> page(64000, 0);
    int stars = 0;
    for (int i = 0; i < 14; ++i)
      for (int n = 0; n < kGreyStars[i]; ++n, ++stars) {
        // x must be drawn before y, here and below. Stars may fall on the same pixel, and the
        // later one then stays.
        const uint32_t x = r.Below(320), y = r.Below(200);
        page[y * 320 + x] = static_cast<uint8_t>(240 + i);
      }
    EXPECT_EQ(stars, 1300);
    for (int n = 0; n < 52; ++n) {
      const uint32_t x = r.Below(320), y = r.Below(200);
      // The colour is the third draw, after the position, and lies between 8 and 27.
      page[y * 320 + x] = static_cast<uint8_t>(r.Below(20) + 8);
    }
    decorations = 0;
    for (const Decoration& d : kDecorations) {
      // A decoration left out uses up this one draw only; no position is drawn for it.
      if (r.Below(2) != 1) continue;
      ++decorations;
      const uint32_t x = r.Below(d.xRange), y = r.Below(d.yRange);
      for (int row = 0; row < d.height; ++row)
        std::fill_n(page.begin() + (y + row) * 320 + x, d.width, d.colour);
    }
    return page;
  }

  std::vector<uint8_t> Build(uint64_t seed) {
    machine_.SeedRandom(seed);
    AlignedBlock backdrop;
    BuildBackdrop(unit_, banks_, backdrop, page());
    EXPECT_EQ(backdrop.size(), 65535u);
    // Whatever BuildBackdrop draws into meanwhile, the draw target must be the page again
    // afterwards.
    EXPECT_EQ(unit_.drawTarget, page());
    EXPECT_TRUE(Changed().empty());  // the draw page itself is untouched
    return std::vector<uint8_t>(backdrop.data(), backdrop.data() + 64000);
  }

  SpriteBanks banks_ = test::EmptyBanks();
};

TEST_F(Backdrop, StarsAndDecorationsFollowTheRandomDrawsInOrder) {
  // Indexed by the number of decorations shown, 0 to 3.
  int seen[4] = {};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    int decorations = 0;
    EXPECT_EQ(Build(seed), Replay(seed, decorations)) << seed;
    ++seen[decorations];
  }
  // Over a dozen starts the decorations come and go.
  EXPECT_GT(seen[0] + seen[1] + seen[2], 0);
  EXPECT_GT(seen[1] + seen[2] + seen[3], 0);
}

TEST_F(Backdrop, FieldHoldsOnlyStarColoursAndChangesWithTheSeed) {
  const std::vector<uint8_t> a = Build(7);
  EXPECT_EQ(Build(7), a);
  EXPECT_NE(Build(8), a);
  int stars = 0;
  for (uint8_t p : a) {
    const bool allowed =
        p == 0 || (p >= 8 && p <= 27) || (p >= 240 && p <= 253) || (p >= 100 && p <= 102);
    EXPECT_TRUE(allowed) << int{p};
    // Decorations use colours 100 to 102, outside both star ranges, so a pixel's colour tells what
    // painted it.
    stars += p != 0 && (p < 100 || p > 102);
  }
  // 1300 grey stars and 52 coloured ones make 1352 at most; stars that coincide or lie under a
  // decoration lower the count.
  EXPECT_LE(stars, 1352);
  EXPECT_GT(stars, 1200);
}

}  // namespace
}  // namespace qrk
