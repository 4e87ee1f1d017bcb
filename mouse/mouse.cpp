/*
 * Passes mouse requests to the machine's driver and draws the cursor into a page of screen pixels.
 * StartMouseUnit must run first, because the driver calls go through the machine pointer it
 * stores. Horizontal positions are converted between driver and screen units here, while vertical
 * ones pass unchanged. Drawing polls the mouse itself, so it also refreshes the stored position
 * and buttons.
 */
#include "mouse/mouse.h"

#include "pack/transparent_colour.h"
#include "platform/video_adapter.h"

namespace qrk {

namespace {

// The driver's x runs over 640 positions in mode 13h.
int16_t ScreenX(int16_t driverX) { return static_cast<int16_t>(driverX >> 1); }

}  // namespace

void StartMouseUnit(MouseUnit& unit, Machine& machine) {
  // Clears the earlier state before storing the pointer; the machine must outlive the unit's use.
  unit = MouseUnit{};
  unit.machine = &machine;
}

void ResetMouse(MouseUnit& unit, GameState& g) {
  g.mousePresent = unit.machine->MouseReset() != 0 ? 1 : 0;
}

void ReadMouseState(MouseUnit& unit) {
  uint16_t buttons = 0;
  int16_t x = 0, y = 0;
  unit.machine->MouseGetState(buttons, x, y);
  unit.mouseButtons = static_cast<uint8_t>(buttons);
  unit.mouseX = ScreenX(x);
  unit.mouseY = y;
}

void SetMousePosition(MouseUnit& unit, int16_t x, int16_t y) {
  // Undoes the halving in ScreenX: screen 319 is sent as 638.
  unit.machine->MouseSetPosition(static_cast<int16_t>(2 * x), y);
}

void ReadMousePresses(MouseUnit& unit, int button, uint16_t& status, uint16_t& count, int16_t& x,
                      int16_t& y) {
  unit.machine->MousePressInfo(button, status, count, x, y);
  x = ScreenX(x);
}

void ReadMouseReleases(MouseUnit& unit, int button, uint16_t& status, uint16_t& count, int16_t& x,
                       int16_t& y) {
  unit.machine->MouseReleaseInfo(button, status, count, x, y);
  x = ScreenX(x);
}

void SetMouseRows(MouseUnit& unit, int16_t first, int16_t last) {
  unit.machine->MouseSetRows(first, last);
}

void ReadMouseMotion(MouseUnit& unit, int16_t& horizontal, int16_t& vertical) {
  unit.machine->MouseMotion(horizontal, vertical);
}

void SetCursorShape(MouseUnit& unit, const CursorRecord& cursor) { unit.current = cursor; }

void DrawMouseCursor(MouseUnit& unit, uint8_t* page) {
  ReadMouseState(unit);
  const CursorRecord& c = unit.current;
  int left = unit.mouseX - c.hotX, top = unit.mouseY - c.hotY;
  int rows = 16, cols = 16, srcRow = 0, srcCol = 0;
  // Clipping at the top or left skips source pixels as well: mouseX 3 with hotX 8 gives left -5,
  // so drawing starts at source column 5 with 11 columns at screen column 0.
  if (top < 0) {
    srcRow = -top;
    rows = 16 + top;
    top = 0;
  }
  // A cursor wholly outside the screen leaves a count of zero or less, and the loops draw nothing.
  if (top >= kScreenHeight - 16) rows = kScreenHeight - top;
  if (left < 0) {
    srcCol = -left;
    cols = 16 + left;
    left = 0;
  }
  if (left >= kScreenWidth - 16) cols = kScreenWidth - left;
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < cols; ++col) {
      const uint8_t p = c.pixels[16 * (srcRow + r) + srcCol + col];
      if (p != kTransparentColour) page[(top + r) * kScreenWidth + left + col] = p;
    }
}

}  // namespace qrk
