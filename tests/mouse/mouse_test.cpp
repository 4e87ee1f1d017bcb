/*
 * Tests the mouse unit against a simulated machine. The tests set the driver's state through
 * machine_.Mouse(), call the unit's functions, and check what comes back or what the driver then
 * holds. Cursor drawing goes to a plain 320 by 200 byte page, which is compared first with a
 * simple model and then at chosen pixels.
 */
#include "mouse/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "pack/transparent_colour.h"
#include "platform/machine.h"
#include "tests/support/recording_backend.h"

namespace qrk {
namespace {

// Gives each test a fresh unit, started on a machine whose driver is already marked installed.
// backend_ must stay declared before machine_, which takes it in its constructor, because members
// are built in order of declaration.
class Mouse : public ::testing::Test {
 protected:
  Mouse() : machine_(backend_) {
    machine_.Mouse().SetInstalled(true);
    StartMouseUnit(unit_, machine_);
  }
  test::RecordingBackend backend_;
  Machine machine_;
  MouseUnit unit_;
};

TEST_F(Mouse, ResetFindsTheDriverOrNot) {
  GameState g{};
  ResetMouse(unit_, g);
  EXPECT_EQ(g.mousePresent, 1);
  machine_.Mouse().SetInstalled(false);
  // The second reset has to clear the 1 left by the first, so the flag is written in both
  // outcomes.
  ResetMouse(unit_, g);
  EXPECT_EQ(g.mousePresent, 0);
}

TEST_F(Mouse, DriverColumnsAreHalvedToScreenPixels) {
  // Column 639 halves to 319 with the remainder dropped, and setting column 160 doubles it to 320.
  // Rows pass unchanged. Button 1 appears as bit 1 of the state, hence the value 2.
  machine_.Mouse().SetPosition(639, 150);
  machine_.Mouse().ButtonDown(1);
  ReadMouseState(unit_);
  EXPECT_EQ(unit_.mouseX, 319);
  EXPECT_EQ(unit_.mouseY, 150);
  EXPECT_EQ(unit_.mouseButtons, 2);

  SetMousePosition(unit_, 160, 100);
  EXPECT_EQ(machine_.Mouse().X(), 320);
  EXPECT_EQ(machine_.Mouse().Y(), 100);

  uint16_t status = 0, count = 0;
  int16_t x = 0, y = 0;
  // The status tells which buttons are down now, while the position is that of the press: still
  // 319, although the mouse has since moved to 160.
  ReadMousePresses(unit_, 1, status, count, x, y);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 319);  // where the press happened
  EXPECT_EQ(y, 150);
  machine_.Mouse().ButtonUp(1);
  ReadMouseReleases(unit_, 1, status, count, x, y);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 160);
  ReadMousePresses(unit_, 1, status, count, x, y);
  EXPECT_EQ(count, 0);  // counted since the last query
  // Only the state reading is kept in the unit.
  EXPECT_EQ(unit_.mouseX, 319);
}

TEST_F(Mouse, RowsAndMotionGoStraightToTheDriver) {
  SetMouseRows(unit_, 0, 99);
  // Row 150 lies outside the limits just set, so the driver holds the mouse at row 99.
  SetMousePosition(unit_, 10, 150);
  ReadMouseState(unit_);
  EXPECT_EQ(unit_.mouseY, 99);
  int16_t h = 0, v = 0;
  ReadMouseMotion(unit_, h, v);  // clears what setting the position counted
  machine_.Mouse().Motion(24, -16);
  ReadMouseMotion(unit_, h, v);
  EXPECT_EQ(h, 24);
  EXPECT_EQ(v, -16);
}

// The cursor drawn unclipped on a canvas with a 16-pixel margin round the
// page, then cut to the page: what DrawMouseCursor must leave.
std::vector<uint8_t> Expected(const CursorRecord& c, int x, int y, uint8_t background) {
  // With its hot spot inside the 16 by 16 picture, a cursor aimed at a point on the page overhangs
  // by at most 15 pixels, so the margin takes every write without a bounds check.
  constexpr int kMargin = 16, kW = 320 + 2 * kMargin, kH = 200 + 2 * kMargin;
  std::vector<uint8_t> canvas(kW * kH, background);
  for (int r = 0; r < 16; ++r)
    for (int col = 0; col < 16; ++col) {
      const uint8_t p = c.pixels[16 * r + col];
      if (p != kTransparentColour) {
        canvas[(y - c.hotY + r + kMargin) * kW + x - c.hotX + col + kMargin] = p;
      }
    }
  std::vector<uint8_t> page;
  for (int row = 0; row < 200; ++row)
    page.insert(page.end(), canvas.begin() + (row + kMargin) * kW + kMargin,
                canvas.begin() + (row + kMargin) * kW + kMargin + 320);
  return page;
}

TEST_F(Mouse, CursorIsClippedToThePage) {
  const struct {
    const char* name;
    const CursorRecord& cursor;
    int x, y;
  } cases[] = {
      {"pointer at the top left", PointerCursor, 0, 0},
      {"pointer at the bottom right", PointerCursor, 319, 199},
      {"pointer inside", PointerCursor, 100, 100},
      {"right arrow at the left edge", RightCursor, 5, 100},
      {"left arrow at the left edge", LeftCursor, 0, 100},
      {"up arrow at the top", UpCursor, 160, 0},
      {"down arrow at the bottom", DownCursor, 160, 199},
      {"down arrow at the right", DownCursor, 319, 50},
  };
  SetMouseRows(unit_, 0, 199);
  for (const auto& c : cases) {
    // The whole page is compared, so a pixel that wraps into a neighbouring row shows up as well
    // as a missing one.
    std::vector<uint8_t> page(64000, 0xEE);
    SetCursorShape(unit_, c.cursor);
    SetMousePosition(unit_, c.x, c.y);
    DrawMouseCursor(unit_, page.data());
    EXPECT_EQ(page, Expected(c.cursor, c.x, c.y, 0xEE)) << c.name;
  }
}

TEST_F(Mouse, CursorPixelsAtTheCorners) {
  std::vector<uint8_t> page(64000, 0xEE);
  const auto at = [&](int x, int y) { return page[y * 320 + x]; };
  SetCursorShape(unit_, PointerCursor);
  SetMousePosition(unit_, 0, 0);
  DrawMouseCursor(unit_, page.data());
  EXPECT_EQ(at(0, 0), 16);  // picture pixel (1, 1): its first row and column are skipped
  EXPECT_EQ(at(1, 0), 0);
  EXPECT_EQ(at(3, 0), 0xEE);  // transparent

  std::fill(page.begin(), page.end(), 0xEE);
  SetMousePosition(unit_, 319, 199);
  DrawMouseCursor(unit_, page.data());
  int written = 0;
  for (uint8_t p : page) written += p != 0xEE;
  // The pointer's hot spot is (1, 1), so its picture starts at (318, 198) and only a 2 by 2 corner
  // remains on the page.
  EXPECT_EQ(written, 4);  // two rows of two
  EXPECT_EQ(at(319, 199), 16);

  std::fill(page.begin(), page.end(), 0xEE);
  SetCursorShape(unit_, RightCursor);
  SetMousePosition(unit_, 5, 100);
  DrawMouseCursor(unit_, page.data());
  // The hot spot is at column 14, row 7 of the picture. At x = 5 nine columns fall off the left
  // edge, and columns 9 to 15 land at x = 0 to 6.
  for (int x = 0; x < 7; ++x) EXPECT_EQ(at(x, 100), RightCursor.pixels[16 * 7 + 9 + x]) << x;
  // Skipped columns must also shorten the row; drawing the full 16 would run on into column 7.
  for (int y = 0; y < 200; ++y) EXPECT_EQ(at(7, y), 0xEE);
}

}  // namespace
}  // namespace qrk
