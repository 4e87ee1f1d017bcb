/*
 * Draws sprites from hand-made sheets onto the fixture's page, then compares the set of changed
 * pixels with the rectangle expected and samples colours to tell which source pixel landed where.
 * The first tests hand pixel arrays straight to the blitters; the later ones store records in
 * banks_ and go through the ball, item and panel drawing, which look up a sprite by size or
 * number. Cases that share a page call Clear() first, since Changed() would otherwise still hold
 * the pixels of the case before.
 */
#include "display/sprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/display/page_fixture.h"
#include "tests/display/sheets.h"

namespace qrk {
namespace {

using test::PixelSet;

// Both corners are inclusive: a sprite n wide at x0 ends at x0 + n - 1.
PixelSet Rectangle(int x0, int y0, int x1, int y1) {
  PixelSet set;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) set.insert({x, y});
  return set;
}

class Sprites : public test::PageTest {
 protected:
  SpriteBanks banks_ = test::EmptyBanks();
};

// A 10 x 5 sprite whose pixels tell their own row and column.
constexpr int kW = 10, kH = 5;
// Values run from 2 at (0, 0) to 51 at (4, 9), no two alike, and stay clear of colour 1, which is
// not drawn.
uint8_t Source(int row, int col) { return static_cast<uint8_t>(2 + 10 * row + col); }
std::vector<uint8_t> Numbered() {
  std::vector<uint8_t> p;
  for (int r = 0; r < kH; ++r)
    for (int c = 0; c < kW; ++c) p.push_back(Source(r, c));
  return p;
}

struct ClipCase {
  int x, y;
  bool drawn;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // page rectangle written
  int row0 = 0, col0 = 0;              // source pixel at its top-left
};

// At (315, -2) the top two rows and the right five columns are cut, so page pixel (315, 0) shows
// source row 2, column 0. At (-9, -4) only the last source pixel, 51, is left. The undrawn cases
// sit just past each edge, where being off by one would show, and at the ends of the 16-bit range.
TEST_F(Sprites, ClippedBlitKeepsThePartOnThePage) {
  const std::vector<uint8_t> pixels = Numbered();
  const ClipCase cases[] = {
      {-3, 0, true, 0, 0, 6, 4, 0, 3},
      {0, 198, true, 0, 198, 9, 199, 0, 0},
      {315, -2, true, 315, 0, 319, 2, 2, 0},
      {310, 195, true, 310, 195, 319, 199, 0, 0},
      {-9, -4, true, 0, 0, 0, 0, 4, 9},
      {320, 0, false},
      {0, 200, false},
      {-10, 0, false},
      {0, -5, false},
      {-32768, 32767, false},
  };
  for (const ClipCase& c : cases) {
    Clear();
    BlitSpriteClipped(unit_, c.x, c.y, pixels.data(), kW, kH);
    if (!c.drawn) {
      EXPECT_TRUE(Changed().empty()) << c.x << "," << c.y;
      continue;
    }
    EXPECT_EQ(Changed(), Rectangle(c.x0, c.y0, c.x1, c.y1)) << c.x << "," << c.y;
    EXPECT_EQ(At(c.x0, c.y0), Source(c.row0, c.col0));
    // Checking the opposite corner as well catches a wrong source stride. For (315, -2) it is row
    // 4, column 4: 2 + 40 + 4 = 46.
    EXPECT_EQ(At(c.x1, c.y1), Source(c.row0 + c.y1 - c.y0, c.col0 + c.x1 - c.x0));
  }
}

// Colour 1 is skipped and 0 stays 0 under a tint; the other colours have the tint added modulo
// 256. 250 + 16 wraps to 10, and 104 - 248 is 112 as a byte, which takes 250 to 106.
TEST_F(Sprites, TransparencyAndTint) {
  const uint8_t pixels[] = {0, 1, 250, 255};
  BlitSprite(unit_, 0, 0, pixels, 4, 1);
  BlitSpriteTinted(unit_, 0, 1, pixels, 4, 1, 16);
  BlitSpriteTinted(unit_, 0, 2, pixels, 4, 1, static_cast<uint8_t>(104 - 248));
  const uint8_t bg = kBackground;
  const uint8_t want[3][4] = {{0, bg, 250, 255}, {0, bg, 10, 15}, {0, bg, 106, 111}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x, y), want[y][x]) << x << "," << y;

  const std::vector<uint8_t> clear(64, 1);
  Clear();
  BlitSprite(unit_, 5, 5, clear.data(), 8, 8);
  // A tint added before the test for colour 1 would turn these pixels into 78 and draw them.
  BlitSpriteTinted(unit_, 5, 5, clear.data(), 8, 8, 77);
  EXPECT_TRUE(Changed().empty());
}

// Ball and item sprite n: an n x n square of colour 100 + n, or of the item
// colour 250 on the item sheet.
void FillSizedSheets(SpriteBanks& banks) {
  // Sizes count from 1 but the offset tables from 0, hence n - 1.
  for (int n = 1; n <= 32; ++n)
    test::PutSolid(banks.ballSheet, BallSpriteOffsets[n - 1], n, n, 100 + n);
  for (int n = 1; n <= 16; ++n)
    test::PutSolid(banks.itemSheet, ItemSpriteOffsets[n - 1], n, n, 250);
}

// The size is twice the radius, rounded and held to 1..32: 4.5 gives 4, 5.5 gives 6, 32.6 gives
// 32. Zero, negative and NaN radii all end at sprite 1.
TEST_F(Sprites, BallSizeFollowsTheRadiusRoundedHalfToEven) {
  FillSizedSheets(banks_);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float radius;
    int n;
  } cases[] = {{0.2f, 1},   {0.0f, 1},   {2.25f, 4},  {2.75f, 6}, {7.5f, 15},
               {16.0f, 32}, {16.3f, 32}, {90.0f, 32}, {-3.0f, 1}, {nan, 1}};
  for (const auto& c : cases) {
    Clear();
    GameState g{};
    g.ballScreenX = 160;
    g.ballScreenY = 100;
    g.ballScreenRadius = c.radius;
    DrawBallSprite(unit_, banks_, g);
    // Halving drops the remainder, so an even sprite has one more pixel before the centre than
    // after it: n = 4 covers 158..161.
    const int x0 = 160 - c.n / 2, y0 = 100 - c.n / 2;
    EXPECT_EQ(Changed(), Rectangle(x0, y0, x0 + c.n - 1, y0 + c.n - 1)) << c.radius;
    EXPECT_EQ(At(160, 100), 100 + c.n) << c.radius;
  }
}

// Radius 16 picks the 32-pixel sprite. Centred on (0, 0) it starts at -16 and keeps its last 16
// columns and rows; centred on (319, 199) it starts at (303, 183).
TEST_F(Sprites, BallIsClippedAtThePageCorners) {
  FillSizedSheets(banks_);
  GameState g{};
  g.ballScreenRadius = 16.0f;
  DrawBallSprite(unit_, banks_, g);
  EXPECT_EQ(Changed(), Rectangle(0, 0, 15, 15));
  Clear();
  g.ballScreenX = 319;
  g.ballScreenY = 199;
  DrawBallSprite(unit_, banks_, g);
  EXPECT_EQ(Changed(), Rectangle(303, 183, 319, 199));
}

// The last argument is a colour group, not the amount added: 250 becomes 250 - 248 + group, so 106
// for group 104 and 2 for group 0.
TEST_F(Sprites, ItemIsTintedToItsGroup) {
  FillSizedSheets(banks_);
  GameState g{};
  g.itemScreenX = 50;
  g.itemScreenY = 60;
  g.itemScreenRadius = 2.5f;  // nearest(5.0): sprite 5
  DrawItemSprite(unit_, banks_, g, 104);
  EXPECT_EQ(Changed(), Rectangle(48, 58, 52, 62));
  EXPECT_EQ(At(50, 60), 106);
  Clear();
  g.itemScreenRadius = 30.0f;  // beyond the sheet: its largest sprite
  DrawItemSprite(unit_, banks_, g, 0);
  EXPECT_EQ(Changed(), Rectangle(42, 52, 57, 67));
  EXPECT_EQ(At(50, 60), 2);
}

// Here the tint is added as given: 2 + 32 = 34 and 200 + 32 = 232. Numbers run from 0 to 25, and
// 26 must leave (10, 0) untouched.
TEST_F(Sprites, PanelSpritesByNumber) {
  test::PutRecord(banks_.panelSheet, PanelSpriteOffsets[25], 2, 1, {2, 200});
  test::PutRecord(banks_.panelSheet, PanelSpriteOffsets[0], 1, 1, {7});
  DrawPanelSprite(unit_, banks_, 300, 190, 25);
  DrawPanelSpriteTinted(unit_, banks_, 300, 191, 25, 32);
  DrawPanelSprite(unit_, banks_, 0, 0, 0);
  DrawPanelSprite(unit_, banks_, 10, 0, 26);  // no such sprite
  EXPECT_EQ(Changed(), (PixelSet{{300, 190}, {301, 190}, {300, 191}, {301, 191}, {0, 0}}));
  EXPECT_EQ(At(301, 190), 200);
  EXPECT_EQ(At(300, 191), 34);
  EXPECT_EQ(At(301, 191), 232);
}

TEST_F(Sprites, RecordsThatDoNotFitTheirSheetDrawNothing) {
  // 100 x 100 at the last panel offset would run past the sheet's end.
  uint8_t* at = banks_.panelSheet.data() + PanelSpriteOffsets[25];
  // Bytes 0 and 2 hold the record's two dimensions.
  at[0] = 100;
  at[2] = 100;
  EXPECT_EQ(ReadSpriteRecord(banks_.panelSheet, PanelSpriteOffsets[25]).pixels, nullptr);
  DrawPanelSprite(unit_, banks_, 0, 0, 25);
  // Default-made banks, with no sheet filled in, must be drawn from without any effect.
  SpriteBanks unloaded;
  DrawPanelSprite(unit_, unloaded, 0, 0, 3);
  GameState g{};
  DrawBallSprite(unit_, unloaded, g);
  EXPECT_TRUE(Changed().empty());
  // Unclipped blits of a sprite too large for the page are cut at its edge.
  const std::vector<uint8_t> wide(400 * 2, 9);
  BlitSprite(unit_, 0, 199, wide.data(), 400, 2);
  EXPECT_EQ(Changed(), Rectangle(0, 199, 319, 199));
}

}  // namespace
}  // namespace qrk
