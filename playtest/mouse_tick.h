#pragma once
// The mouse control, once a tick while not paused: drags in the view turn
// the room, clicks on a wall push the ball toward it, a button held on a
// panel arrow keeps turning, clicks on the push boxes choose a direction
// and a click on the figure pokes it.
#include <cstdint>

#include "mouse/mouse.h"
#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

// Bounds included.
struct ScreenRect {
  int16_t left, top, right, bottom;
  constexpr bool Contains(int x, int y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

inline constexpr ScreenRect kViewArea = {60, 3, 260, 163};
inline constexpr ScreenRect kFigureArea = {23, 140, 59, 158};

// A rotation arrow of the panel: where it reacts, the rotation code it
// shows and the pending rotation it changes, by +0.1 or -0.1 radian.
struct RotationArrow {
  ScreenRect area;
  uint8_t code;
  float GameState::*pending;
  int8_t sign;
  uint8_t reversedCode;
};

inline constexpr RotationArrow kRotationArrows[8] = {
    {{9, 169, 24, 180}, 1, &GameState::pendingRotY, +1, 2},
    {{8, 181, 23, 192}, 2, &GameState::pendingRotY, -1, 1},
    {{37, 172, 48, 187}, 3, &GameState::pendingRotX, -1, 4},
    {{49, 172, 60, 187}, 4, &GameState::pendingRotX, +1, 3},
    {{69, 170, 84, 176}, 5, &GameState::pendingRotZ, -1, 6},
    {{69, 177, 76, 185}, 5, &GameState::pendingRotZ, -1, 6},
    {{75, 185, 90, 191}, 6, &GameState::pendingRotZ, +1, 5},
    {{83, 177, 90, 184}, 6, &GameState::pendingRotZ, +1, 5},
};

// The push boxes, by direction.
inline constexpr ScreenRect kPushBoxes[kFaceCount] = {
    {128, 173, 159, 193}, {160, 173, 195, 193}, {196, 173, 223, 193},
    {224, 173, 255, 193}, {256, 173, 287, 193}, {288, 173, 319, 193},
};

// The corners of wall f's screen quadrilateral, from cornerScreen.
inline constexpr uint8_t kWallCorners[kFaceCount][4] = {
    {0, 3, 7, 4}, {1, 5, 6, 2}, {0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1}, {7, 3, 2, 6},
};

// Consecutive ticks a button has been held with the pointer in the view.
struct MouseControl {
  int16_t dragTicksLeft = 0;
  int16_t dragTicksRight = 0;
};

// What the driver said of one button since the previous tick.
struct ButtonReport {
  bool held;
  uint16_t releases;
  int16_t pressX, pressY;
};

struct MouseReport {
  ButtonReport left, right;
};

// Presses and releases of the left and the right button, then the state
// (mouseX, mouseY, mouseButtons).
MouseReport ReadMouseReport(MouseUnit& mouse);

enum class ViewClick : uint8_t { kNone, kLeft, kRight };

// The view area's share of a tick: a button held there drags the room
// round from its second tick on; a quick click (released within two ticks)
// is returned, left before right, for the caller to act on.
ViewClick ViewAreaTick(GameState& g, MouseUnit& mouse, MouseControl& control, const MouseReport& r,
                       bool reversed);
// The panel arrows' share: the one under the pointer is hovered, and a
// button held on it turns the view.
void RotationArrowsTick(GameState& g, const MouseReport& r, int px, int py, bool reversed);

// Whether (px, py) lies inside the quadrilateral a, b, c, d: an edge that
// ends on the pointer's row crosses it, one along the row does not.
bool PointInQuad(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d, int16_t px,
                 int16_t py);

void MouseTick(GameState& g, MouseUnit& mouse, MouseControl& control);

}  // namespace qrk
