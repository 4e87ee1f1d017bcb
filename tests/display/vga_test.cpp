/*
 * Checks the display layer from the bottom up: entering and leaving the graphics mode, presenting
 * a page, the palette, and then pixels, lines and filled quads. Most drawing tests compare the
 * exact set of changed pixels. FillQuad is also run beside PlainFill, a slow model of the same
 * steps, over thousands of random quads. Its edge tables live on from one quad to the next, so the
 * two must see the same quads in the same order.
 */
#include "display/vga.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "display/palette.h"
#include "tests/display/page_fixture.h"

namespace qrk {
namespace {

using test::PixelSet;

class Vga : public test::PageTest {};

PixelSet Rectangle(int x0, int y0, int x1, int y1) {
  PixelSet set;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) set.insert({x, y});
  return set;
}

TEST_F(Vga, ModeOnAndOffKeepsTheUsersPalette) {
  std::array<uint8_t, 768> user{};
  // The remainder keeps every level within the DAC's six bits, 0 to 63.
  for (size_t i = 0; i < user.size(); ++i) user[i] = static_cast<uint8_t>(i % 64);
  machine_.WriteDacBlock(0, 256, user.data());

  ASSERT_TRUE(EnterVgaMode(unit_));
  EXPECT_EQ(machine_.GetVideoMode(), kMode13h);
  EXPECT_EQ(unit_.drawTarget, machine_.VideoMemory());
  // Overwrites the DAC with the game's colours, so that the check at the end proves the user's
  // were saved on entry and put back.
  SetPalette(unit_, GamePalette);
  EXPECT_EQ(machine_.Video().dac, GamePalette);

  LeaveVgaMode(unit_);
  EXPECT_EQ(machine_.GetVideoMode(), kTextMode);
  EXPECT_EQ(machine_.Video().dac, user);
}

// A failed entry must not redirect drawing to video memory.
TEST_F(Vga, NoAdapterLeavesTheDrawTargetAlone) {
  backend_.graphicsAvailable = false;
  EXPECT_FALSE(EnterVgaMode(unit_));
  EXPECT_EQ(unit_.drawTarget, page());
}

TEST_F(Vga, PresentPageCopiesTheDrawTargetAndShowsIt) {
  ASSERT_TRUE(EnterVgaMode(unit_));
  // Has to follow EnterVgaMode, which points the draw target at video memory.
  SetDrawTarget(unit_, page());
  PutPixel(unit_, 319, 199, 42);
  PresentPage(unit_);
  EXPECT_TRUE(std::equal(page(), page() + kPageBytes, machine_.VideoMemory()));
  EXPECT_EQ(backend_.pagesShown, 1);
  // Drawing straight into video memory shows it as it is.
  SetDrawTarget(unit_, machine_.VideoMemory());
  PutPixel(unit_, 0, 0, 9);
  PresentPage(unit_);
  EXPECT_EQ(machine_.VideoMemory()[0], 9);
  EXPECT_EQ(backend_.pagesShown, 2);
}

TEST_F(Vga, GamePaletteGroups) {
  const auto entry = [](int i) {
    return std::array<int, 3>{GamePalette[3 * i], GamePalette[3 * i + 1], GamePalette[3 * i + 2]};
  };
  EXPECT_EQ(entry(1), (std::array<int, 3>{63, 32, 0}));
  for (int i : {0, 2, 7}) EXPECT_EQ(entry(i), (std::array<int, 3>{0, 0, 0}));
  // Groups 30 and 31 are one grey ramp, 4 to 63 in steps of 4.
  for (int i = 240; i < 256; ++i) {
    // Entry 240 is 4 and 254 is 60; entry 255 would be 64, one above the highest level, hence the
    // cap.
    const int level = std::min(4 * (i - 239), 63);
    EXPECT_EQ(entry(i), (std::array<int, 3>{level, level, level})) << i;
  }
  for (uint8_t level : GamePalette) EXPECT_LE(level, 63);
}

struct LineCase {
  int x1, y1, x2, y2;
  PixelSet pixels;
};

// The expected pixels are those of a walk from the upper end that steps diagonally on a tie: from
// (0, 0) to (4, 2), y is 0.5 at x = 1 and goes to 1. Starting from (4, 2) by the same rule would
// give (3, 1) and (1, 0), so the reversed case shows that the order of the ends does not matter.
// Both ends are drawn.
TEST_F(Vga, DrawLineSetsExactlyTheWalkedPixels) {
  const LineCase cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {4, 0, 0, 2, {{4, 0}, {3, 1}, {2, 1}, {1, 2}, {0, 2}}},
      {7, 7, 7, 7, {{7, 7}}},
      // Steep: the error tie takes the diagonal step.
      {0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {3, 5, 3, 8, {{3, 5}, {3, 6}, {3, 7}, {3, 8}}},
      {317, 199, 319, 199, {{317, 199}, {318, 199}, {319, 199}}},
  };
  for (const LineCase& c : cases) {
    Clear();
    DrawLine(unit_, c.x1, c.y1, c.x2, c.y2, 5);
    EXPECT_EQ(Changed(), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

// v holds the four vertices in order as x, y pairs.
struct QuadCase {
  const char* name;
  int v[8];
  PixelSet pixels;
};

PixelSet Diamond() {
  PixelSet set;
  for (int y = 0; y <= 10; ++y)
    for (int x = 0; x <= 10; ++x)
      if (std::abs(x - 5) + std::abs(y - 5) <= 5) set.insert({x, y});
  return set;
}

// Counter-clockwise is as seen on the page, with y growing downwards: from the top vertex down the
// left side first. Clockwise, the left and right tables change places and a row whose left lies
// beyond its right stays empty. Only the tips of the clockwise diamond are drawn, as both sides
// meet there at x = 5.
TEST_F(Vga, FillQuadFillsCounterClockwiseQuadsOnly) {
  const QuadCase cases[] = {
      {"flat", {0, 5, 4, 5, 9, 5, 2, 5}, {}},
      {"square", {0, 0, 0, 10, 10, 10, 10, 0}, Rectangle(0, 0, 10, 10)},
      {"square clockwise", {0, 0, 10, 0, 10, 10, 0, 10}, {}},
      {"square from another vertex", {10, 10, 10, 0, 0, 0, 0, 10}, Rectangle(0, 0, 10, 10)},
      {"square from its bottom left", {0, 10, 10, 10, 10, 0, 0, 0}, Rectangle(0, 0, 10, 10)},
      {"diamond clockwise", {5, 0, 10, 5, 5, 10, 0, 5}, {{5, 0}, {5, 10}}},
      {"diamond", {5, 0, 0, 5, 5, 10, 10, 5}, Diamond()},
      {"page", {0, 0, 0, 199, 319, 199, 319, 0}, Rectangle(0, 0, 319, 199)},
  };
  for (const QuadCase& c : cases) {
    Clear();
    const int* v = c.v;
    FillQuad(unit_, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], 3);
    EXPECT_EQ(Changed(), c.pixels) << c.name;
  }
  EXPECT_EQ(Diamond().size(), 61u);
}

// FillQuad's steps as they read, one row and one pixel at a time, on the
// page-sized tables and page of its own; rows and pixels off the page are
// dropped as FillQuad drops them.
struct PlainFill {
  // Never reset between calls to Fill: rows a quad does not walk keep their old values.
  std::array<int16_t, 200> leftX{}, rightX{};
  int16_t spanTop = 0, spanBottom = 0;
  std::vector<uint8_t> page = std::vector<uint8_t>(kPageBytes, 0);

  // Walks an edge downwards and stores its x for each row. An edge going up returns false, which
  // ends its side of the quad; a level one returns true but stores nothing and leaves top and
  // bottom alone.
  bool Edge(std::array<int16_t, 200>& t, int px, int py, int qx, int qy, int& top, int& bottom) {
    const int h = qy - py;
    if (h <= 0) return h == 0;
    top = std::min(top, py);
    bottom = std::max(bottom, qy);
    // The 16.16 step is divided at half scale and then doubled, so it is always even: 1 across in
    // 3 down gives 2 * 10922 = 21844, where a direct division gives 21845. The tables can differ
    // if this is simplified.
    const int64_t step = 2 * int64_t{(32768 * (qx - px)) / h};
    // The added half makes the shift below round x to the nearest column.
    int64_t acc = int64_t{px} * 65536 + 32768;
    for (int k = 0; k <= h; ++k, acc += step) {
      const int row = py + k;
      if (row >= 0 && row < 200) t[row] = static_cast<int16_t>(acc >> 16);
    }
    return true;
  }

  void Fill(std::array<int, 8> v, uint8_t colour) {
    // Turns the vertices, keeping their order, until the first is a topmost one. Each turn that
    // loops again lowers v[1], so the loop ends.
    for (;;) {
      if (v[1] > v[3]) {
        std::rotate(v.begin(), v.begin() + 2, v.end());
      } else if (v[1] > v[5]) {
        std::rotate(v.begin(), v.begin() + 4, v.end());
      } else {
        if (v[1] > v[7]) std::rotate(v.begin(), v.begin() + 6, v.end());
        break;
      }
    }
    const int ax = v[0], ay = v[1], bx = v[2], by = v[3], cx = v[4], cy = v[5], dx = v[6],
              dy = v[7];
    // Start values that any edge going down on the page replaces. A quad with only level edges
    // leaves them as they are, and the row loop does not run.
    int top = 200, bottom = 0;
    Edge(leftX, ax, ay, bx, by, top, bottom);
    // The left side runs a, b, c, d and the right side a, d, c, b, each stopping at its first edge
    // that goes up past the initial one. Where edges share a row, the later one overwrites it, so
    // the order counts.
    if (Edge(leftX, bx, by, cx, cy, top, bottom)) Edge(leftX, cx, cy, dx, dy, top, bottom);
    Edge(rightX, ax, ay, dx, dy, top, bottom);
    if (Edge(rightX, dx, dy, cx, cy, top, bottom)) Edge(rightX, cx, cy, bx, by, top, bottom);
    spanTop = static_cast<int16_t>(top);
    spanBottom = static_cast<int16_t>(bottom);
    for (int y = std::max(top, 0); y <= std::min(bottom, 199); ++y) {
      for (int x = leftX[y]; x <= rightX[y]; ++x) {
        if (x >= 0 && x < kScreenWidth) page[y * kScreenWidth + x] = colour;
      }
    }
  }
};

TEST_F(Vga, FillQuadAgreesWithItsStepsOneRowAtATime) {
  // Quads of every shape one after another, so that rows one quad leaves
  // unwalked keep the values of those before, as later quads read them:
  // thin, crossed, clockwise and partly or far off the page.
  std::mt19937 random(12);
  // Kind 0 strays up to 20 past the page, kind 1 up to 3000 either side of zero, and the default
  // stays on it.
  auto coordinate = [&](int kind, int size) {
    switch (kind) {
      case 0:
        return std::uniform_int_distribution<int>(-20, size + 20)(random);
      case 1:
        return std::uniform_int_distribution<int>(-3000, 3000)(random);
      default:
        return std::uniform_int_distribution<int>(0, size - 1)(random);
    }
  };
  PlainFill plain;
  // Matches the zeroed page of PlainFill, since whole pages are compared below.
  std::fill_n(page(), kPageBytes, 0);
  for (int n = 0; n < 20000; ++n) {
    std::array<int, 8> v;
    // Every 23rd quad is a far one, even where n also divides by 3; the other multiples of 3 are
    // near the page.
    const int kind = n % 23 == 0 ? 1 : n % 3 == 0 ? 0 : 2;
    // A small quad about a point, or one anywhere.
    const int cx = coordinate(2, kScreenWidth), cy = coordinate(2, kScreenHeight);
    const int reach = n % 2 ? 12 : 400;
    for (int k = 0; k < 4; ++k) {
      v[2 * k] = kind == 2 ? cx + std::uniform_int_distribution<int>(-reach, reach)(random)
                           : coordinate(kind, kScreenWidth);
      v[2 * k + 1] = kind == 2 ? cy + std::uniform_int_distribution<int>(-reach, reach)(random)
                               : coordinate(kind, kScreenHeight);
    }
    const auto colour = static_cast<uint8_t>(n);
    plain.Fill(v, colour);
    FillQuad(unit_, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], colour);
    // Tables and span are compared after each quad, because a difference here could otherwise
    // surface only when a later quad reads the leftover rows.
    ASSERT_EQ(unit_.leftX, plain.leftX) << n;
    ASSERT_EQ(unit_.rightX, plain.rightX) << n;
    ASSERT_EQ(unit_.spanTop, plain.spanTop) << n;
    ASSERT_EQ(unit_.spanBottom, plain.spanBottom) << n;
    // Neither page is cleared between quads, so a wrong pixel stays until the next comparison
    // unless a later quad covers it.
    if (n % 64 == 0 || n % 23 == 0) {
      ASSERT_TRUE(std::equal(plain.page.begin(), plain.page.end(), page())) << n;
    }
  }
}

TEST_F(Vga, StrayCoordinatesStayOnThePage) {
  // Far outside the page: what lies on it is filled, nothing lands beyond it.
  FillQuad(unit_, -500, -300, -500, 900, 2000, 900, 2000, -300, 4);
  EXPECT_EQ(Changed().size(), size_t{kPageBytes});
  Clear();
  // Of this diagonal only (0, 0) to (199, 199) lies on the page, 200 pixels with x equal to y. If
  // column 320 ran on into the next row, it would show up as (0, 1) and break that.
  DrawLine(unit_, -10, -10, 300, 300, 6);
  PutPixel(unit_, 320, 0, 6);
  PutPixel(unit_, 0, -1, 6);
  for (const auto& [x, y] : Changed()) EXPECT_EQ(x, y) << x << "," << y;
  EXPECT_EQ(Changed().size(), 200u);
}

}  // namespace
}  // namespace qrk
