/*
 * Turns one tick of mouse input into changes of the game state. MouseTick takes a single report of
 * the buttons and pointer, then offers it to the view area, the panel arrows, the push boxes and
 * the figure. The hold counters in MouseControl outlast the tick and tell a drag from a click.
 * Turns are only added to the pending rotations, which the play loop applies later.
 */
#include "playtest/mouse_tick.h"

#include <cmath>

#include "playtest/rotations.h"
#include "render/faces.h"
#include "sim/push_directions.h"

namespace qrk {

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

ButtonReport ReadButton(MouseUnit& mouse, int button) {
  ButtonReport r{};
  uint16_t status = 0, presses = 0;
  int16_t x = 0, y = 0;
  ReadMousePresses(mouse, button, status, presses, r.pressX, r.pressY);
  ReadMouseReleases(mouse, button, status, r.releases, x, y);
  return r;
}

// A click on a rectangle: the pointer in it, the button up, an odd number
// of releases and the last press in it too.
bool Clicked(const ButtonReport& b, const ScreenRect& area, int px, int py) {
  return area.Contains(px, py) && !b.held && (b.releases & 1) && area.Contains(b.pressX, b.pressY);
}

void Drag(GameState& g, MouseUnit& mouse, int16_t mx, int16_t my, bool reversed) {
  const Extended sign = reversed ? -1 : 1;
  // A hundredth of a radian per unit of motion: my = 25 adds 0.25 about x, or -0.25 when reversed.
  AddRotation(g.pendingRotX, sign * my / 100);
  AddRotation(g.pendingRotY, sign * mx / 100);
  // The arrow follows the accumulated pending turns, not this tick's motion alone; a tie takes the
  // horizontal branches, and two zeros leave the plain pointer.
  if (std::fabs(g.pendingRotY) < std::fabs(g.pendingRotX)) {
    const bool down = g.pendingRotX > 0;
    SetCursorShape(mouse, down ? DownCursor : UpCursor);
    g.activeArrow = down ? 4 : 3;
  } else if (g.pendingRotY > 0) {
    SetCursorShape(mouse, RightCursor);
    g.activeArrow = 1;
  } else if (g.pendingRotY < 0) {
    SetCursorShape(mouse, LeftCursor);
    g.activeArrow = 2;
  }
}

// A left click pushes toward the near wall under the pointer, a right
// click toward the far one.
void ClickWalls(GameState& g, bool wantNear, int px, int py, bool reversed) {
  for (Face f : kFaces) {
    const uint8_t* c = kWallCorners[f];
    const bool inside =
        PointInQuad(g.cornerScreen[c[0]], g.cornerScreen[c[1]], g.cornerScreen[c[2]],
                    g.cornerScreen[c[3]], static_cast<int16_t>(px), static_cast<int16_t>(py));
    // A near and a far wall can cover the same pixel, so the wall's side must match the button
    // too.
    if (inside && FaceTowardViewer(g, f, WallReferencePoint(f)) == wantNear) {
      SetPushDirection(g, reversed ? Opposite(f) : f);
    }
  }
}

}  // namespace

MouseReport ReadMouseReport(MouseUnit& mouse) {
  MouseReport r{ReadButton(mouse, 0), ReadButton(mouse, 1)};
  ReadMouseState(mouse);
  r.left.held = mouse.mouseButtons & 1;
  r.right.held = mouse.mouseButtons & 2;
  return r;
}

ViewClick ViewAreaTick(GameState& g, MouseUnit& mouse, MouseControl& control, const MouseReport& r,
                       bool reversed) {
  const int px = mouse.mouseX, py = mouse.mouseY;
  if (!kViewArea.Contains(px, py)) {
    // Leaving the area forgets the hold: a button still down on coming back starts from zero, and
    // its first motion is discarded.
    control.dragTicksLeft = control.dragTicksRight = 0;
    return ViewClick::kNone;
  }
  if (r.left.held || r.right.held) {
    // The first tick of a hold only clears the motion count.
    int16_t mx = 0, my = 0;
    ReadMouseMotion(mouse, mx, my);
    if ((r.left.held && control.dragTicksLeft > 0) ||
        (r.right.held && control.dragTicksRight > 0)) {
      Drag(g, mouse, mx, my, reversed);
    }
    if (r.left.held) ++control.dragTicksLeft;
    if (r.right.held) ++control.dragTicksRight;
    return ViewClick::kNone;
  }
  // A press held for three ticks or more was a drag and clicks nothing.
  const bool leftClick = (r.left.releases & 1) && control.dragTicksLeft < 3;
  const bool rightClick = (r.right.releases & 1) && control.dragTicksRight < 3;
  // Cleared only after both tests have used them, so that the next press starts its own count.
  control.dragTicksLeft = control.dragTicksRight = 0;
  return leftClick ? ViewClick::kLeft : rightClick ? ViewClick::kRight : ViewClick::kNone;
}

void RotationArrowsTick(GameState& g, const MouseReport& r, int px, int py, bool reversed) {
  // Holding a button on an arrow turns the view 0.1 radian a tick.
  for (const RotationArrow& arrow : kRotationArrows) {
    if (!arrow.area.Contains(px, py)) continue;
    g.hoverArrow = arrow.code;
    if (r.left.held || r.right.held) {
      g.activeArrow = reversed ? arrow.reversedCode : arrow.code;
      AddRotation(g.*arrow.pending, (reversed ? -arrow.sign : arrow.sign) * kRotationStep);
    }
  }
}

bool PointInQuad(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d, int16_t px,
                 int16_t py) {
  const ScreenPoint corners[4] = {a, b, c, d};
  bool leftCrossing = false, rightCrossing = false;
  for (int i = 0; i < 4; ++i) {
    const ScreenPoint p = corners[i], q = corners[(i + 1) % 4];
    // Skips edges along the row or wholly to one side of it; what remains has q.y != p.y, so the
    // division below is defined.
    if (Sign(py - q.y) == Sign(py - p.y)) continue;
    // With p = (0, 0), q = (10, 20) and py = 10 the crossing is at 10 / 20 * 10 + 0 = 5: px = 7
    // has it on the left, while px = 5, exactly on it, counts it as right.
    const Extended xe = Extended(q.x - p.x) / (q.y - p.y) * (py - p.y) + p.x;
    if (px > xe) {
      leftCrossing = true;
    } else {
      rightCrossing = true;
    }
  }
  return leftCrossing && rightCrossing;
}

void MouseTick(GameState& g, MouseUnit& mouse, MouseControl& control) {
  const MouseReport r = ReadMouseReport(mouse);
  const ButtonReport& left = r.left;
  const ButtonReport& right = r.right;
  const bool reversed = g.reverseTimer != 0;
  const int px = mouse.mouseX, py = mouse.mouseY;

  // Reset before the areas run, because they set these only when the pointer or a drag calls for
  // it.
  g.hoverArrow = 0;
  g.activeArrow = 0;
  SetCursorShape(mouse, PointerCursor);

  const ViewClick click = ViewAreaTick(g, mouse, control, r, reversed);
  if (click != ViewClick::kNone) ClickWalls(g, click == ViewClick::kLeft, px, py, reversed);
  RotationArrowsTick(g, r, px, py, reversed);

  for (Face d : kFaces) {
    if (Clicked(left, kPushBoxes[d], px, py) || Clicked(right, kPushBoxes[d], px, py)) {
      SetPushDirection(g, reversed ? Opposite(d) : d);
    }
  }

  if (Clicked(left, kFigureArea, px, py) || Clicked(right, kFigureArea, px, py)) {
    // A click below 200 jumps to 200, and 207 to 211 are mirrored about 206 (207 becomes 205, 211
    // becomes 201); at other values it changes nothing.
    if (g.figureTick < 200) {
      g.figureTick = 200;
    } else if (g.figureTick >= 207 && g.figureTick <= 211) {
      g.figureTick = static_cast<uint16_t>(412 - g.figureTick);
    }
  }
}

}  // namespace qrk
