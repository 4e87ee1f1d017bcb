/*
 * Moves the mouse driver in screen pixels and reads back its own coordinates, where x counts two
 * per screen pixel and y one per row. Reset puts the pointer at (320, 100), the point from which
 * the expected motion is counted.
 */
#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

namespace qrk {
namespace {

TEST(MouseDriver, ResetAnswersOnlyWhenInstalled) {
  MouseDriver m;
  EXPECT_EQ(m.Reset(), 0);
  m.SetInstalled(true);
  EXPECT_EQ(m.Reset(), 0xFFFF);
}

TEST(MouseDriver, ScreenMovesCountMickeysAtTheDefaultRatio) {
  MouseDriver m;
  m.SetInstalled(true);
  m.Reset();
  m.MoveToScreen(170, 90);  // from driver (320, 100)
  int16_t mx = 0, my = 0;
  m.ReadMotion(mx, my);
  EXPECT_EQ(mx, 20);   // 20 driver positions, 8 mickeys per 8
  EXPECT_EQ(my, -20);  // 10 rows, 16 mickeys per 8
  EXPECT_EQ(m.X(), 340);
  EXPECT_EQ(m.Y(), 90);
  // Reading the motion clears it, so a second read without movement gives zero.
  m.ReadMotion(mx, my);
  EXPECT_EQ(mx, 0);
  EXPECT_EQ(my, 0);
}

TEST(MouseDriver, PositionStaysInItsRanges) {
  MouseDriver m;
  m.SetInstalled(true);
  m.Reset();
  m.MoveToScreen(400, 300);
  EXPECT_EQ(m.X(), 639);
  EXPECT_EQ(m.Y(), 199);
  // Narrowing the range moves the pointer at once: y goes from 199 to 20.
  m.SetVerticalRange(10, 20);
  EXPECT_EQ(m.Y(), 20);
  m.SetPosition(-5, 0);
  EXPECT_EQ(m.X(), 0);
  EXPECT_EQ(m.Y(), 10);
}

TEST(MouseDriver, PressAndReleaseCountsClearOnQuery) {
  MouseDriver m;
  m.SetInstalled(true);
  m.Reset();
  m.MoveToScreen(10, 20);
  m.ButtonDown(0);
  m.ButtonUp(0);
  m.MoveToScreen(30, 40);
  m.ButtonDown(0);
  uint16_t status = 0, count = 0;
  int16_t x = 0, y = 0;
  m.GetPressInfo(0, status, count, x, y);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(count, 2);
  // The last press counts, at screen x 30 doubled; the release below keeps its own position.
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 40);
  m.GetReleaseInfo(0, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 20);
  m.GetPressInfo(0, status, count, x, y);
  EXPECT_EQ(count, 0);
  m.GetReleaseInfo(1, status, count, x, y);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace qrk
