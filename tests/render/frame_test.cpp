#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "display/text.h"
#include "mouse/mouse.h"
#include "pack/aligned_block.h"
#include "playtest/play_setup.h"
#include "render/compose_frame.h"
#include "render/labels.h"
#include "tests/render/render_fixture.h"

namespace qrk {
namespace {

using test::kSpriteColour;

constexpr uint8_t kStars = 241;

class Frame : public test::RenderTest {
 protected:
  Frame() {
    AllocAligned(backdrop_, kMaxAlignedBlock);
    AllocAligned(drawPage_, kMaxAlignedBlock);
    std::fill_n(backdrop_.data(), kPageBytes, kStars);
    machine_.Mouse().SetInstalled(true);
    StartMouseUnit(mouse_, machine_);
    ResetMouse(mouse_, g);
    SetUpPlay(machine_, g, mouse_);
  }
  void Compose() { ComposeFrame(g, {unit_, banks, mouse_, backdrop_, drawPage_}); }
  uint8_t Shown(int x, int y) const { return drawPage_.data()[y * kScreenWidth + x]; }
  // The columns of a colour within rows y0..y1 and columns x0..x1.
  std::pair<int, int> Extent(uint8_t colour, int x0, int x1, int y0, int y1) const {
    int lo = kScreenWidth, hi = -1;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (Shown(x, y) == colour) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
  }

  AlignedBlock backdrop_, drawPage_;
  MouseUnit mouse_{};
};

TEST_F(Frame, DrawnOverTheBackdropIntoTheDrawPage) {
  Compose();
  EXPECT_EQ(unit_.drawTarget, drawPage_.data());
  EXPECT_EQ(Shown(0, 199), kStars);
  EXPECT_EQ(Shown(319, 199), kStars);
  // The room, the panel and the clock on top; most of the screen is stars.
  const int stars =
      static_cast<int>(std::count(drawPage_.data(), drawPage_.data() + kPageBytes, kStars));
  EXPECT_GT(stars, kPageBytes / 2);
  EXPECT_LT(stars, kPageBytes - 2000);
}

TEST_F(Frame, RoomNameCentredInItsBrightestShade) {
  struct Case {
    int length;
    uint8_t nameColour;
    int firstColumn;
  } const cases[] = {{40, 25, 0}, {11, 25, 116}, {1, 40, 156}};
  for (const Case& c : cases) {
    // "H" is inked in its leftmost and its sixth column.
    g.roomName.Assign(std::string(c.length, 'H'));
    g.nameColour = c.nameColour;
    Compose();
    const uint8_t colour = static_cast<uint8_t>(c.nameColour * 8 + 7);
    const auto [lo, hi] = Extent(colour, 0, 319, 0, 10);
    EXPECT_EQ(lo, c.firstColumn) << c.length;
    EXPECT_EQ(hi, c.firstColumn + 8 * (c.length - 1) + 5) << c.length;
  }
}

TEST_F(Frame, ClockEndsAtColumn309) {
  for (int32_t t : {0, 360000, 36000000}) {
    g.elapsedTime = t;
    Compose();
    const int hours = t / 360000;
    const std::string text = std::to_string(hours) + ":00:00";
    const auto [lo, hi] = Extent(kSpriteColour, 100, 319, 15, 32);
    EXPECT_EQ(lo, 309 - SpriteTextWidth(banks, text)) << text;
    EXPECT_EQ(hi, 309 - 3 - 1) << text;  // the last glyph's gap ends the width
  }
}

TEST_F(Frame, PausedInsteadOfTheCursor) {
  SetMousePosition(mouse_, 200, 100);
  Compose();
  // The pointer's outline ('#') has its top left one pixel up and left of the pointer.
  EXPECT_EQ(Shown(199, 99), 0);
  EXPECT_EQ(Extent(kSpriteColour, 0, 319, 80, 97).first, kScreenWidth);

  g.paused = 1;
  Compose();
  EXPECT_EQ(Shown(199, 99), kStars);
  const int width = SpriteTextWidth(banks, "PAUSED");
  const auto [lo, hi] = Extent(kSpriteColour, 0, 319, 80, 97);
  EXPECT_EQ(lo, (323 - width) / 2);
  EXPECT_EQ(hi, lo + width - 3 - 1);

  // Without a mouse there is no cursor either.
  g.paused = 0;
  g.mousePresent = 0;
  Compose();
  EXPECT_EQ(Shown(199, 99), kStars);
}

TEST_F(Frame, PanelLabelsInTheirCells) {
  DrawPanelLabels(unit_);
  struct Cell {
    int x, y, chars;
  } const cells[] = {{14, 161, 1},  {14, 189, 1},  {41, 160, 1},  {53, 188, 1},
                     {64, 159, 2},  {84, 188, 2},  {142, 190, 1}, {174, 190, 1},
                     {206, 190, 1}, {238, 190, 1}, {270, 190, 1}, {302, 190, 1}};
  auto inCell = [](const Cell& c, int x, int y) {
    return x >= c.x && x < c.x + 8 * c.chars && y >= c.y && y < c.y + 11;
  };
  const test::PixelSet changed = Changed();
  for (const auto& p : changed) {
    // A pair, not a structured binding: clang 14 cannot capture those.
    const int x = p.first, y = p.second;
    EXPECT_EQ(At(x, y), kTextColour);
    EXPECT_TRUE(std::any_of(std::begin(cells), std::end(cells),
                            [&](const Cell& c) { return inCell(c, x, y); }))
        << x << "," << y;
  }
  for (const Cell& c : cells) {
    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(),
                            [&](const auto& p) { return inCell(c, p.first, p.second); }))
        << c.x << "," << c.y;
  }
  // The arrow glyphs are the font's own: glyph 24 inks 13 pixels.
  int up = 0;
  for (const auto& [x, y] : changed) up += inCell(cells[2], x, y);
  EXPECT_EQ(up, 13);
}

}  // namespace
}  // namespace qrk
