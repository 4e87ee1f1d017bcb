#pragma once
// The control panel along the bottom of the screen: three rotation boxes
// with their arrows, six push boxes, the figure and the logo. The boxes are
// small copies of the room that turn with the view.
#include <array>
#include <cstdint>

#include "display/vga.h"
#include "pack/sprite_archive.h"
#include "room/game_state.h"

namespace qrk {

// Box line colours: faces turned away from the eye and toward it; a push
// box whose direction is active draws both kPushActiveBrighter higher.
inline constexpr uint8_t kMiniBackColour = 48;
inline constexpr uint8_t kMiniFrontColour = 51;
inline constexpr uint8_t kPushActiveBrighter = 4;
// Arrow tints: under the mouse, and turning the view.
inline constexpr uint8_t kHoverTint = 16;
inline constexpr uint8_t kActiveTint = 32;

// The room corners projected at panel distance, relative to a box centre.
using MiniCorners = std::array<ScreenPoint, 8>;

MiniCorners ProjectMiniCube(const GameState& g);
// The wall test for the room moved 2600 units farther away.
bool MiniFaceTowardViewer(const GameState& g, uint8_t face, uint16_t n);
// What the lines of one pass of a box (the faces whose face test equals
// pass) set: each pixel once, relative to the box centre. A pass draws in
// one colour, so neither the order of its lines nor the edges two of its
// faces share change what it leaves on the page, and every box of a frame
// has the same lines. traced is false for a box too large to trace; it is
// then drawn line by line.
struct MiniCubeStrokes {
  static constexpr int kReach = 24;                          // offsets traced, either way
  static constexpr int kMostPixels = 12 * (2 * kReach + 1);  // every edge, at full length
  bool traced;
  int count;
  ScreenPoint low, high;  // the least and the greatest offsets
  std::array<ScreenPoint, kMostPixels> at;
  std::array<int, kMostPixels> pageOffset;  // of at[n] on a page
};
MiniCubeStrokes TraceMiniCube(const GameState& g, const MiniCorners& mini, bool pass);

// The faces of one box whose face test equals pass, with the strokes traced
// for that pass; a push box (isPush) also fills its face i.
void DrawMiniCube(DisplayUnit& unit, const GameState& g, const MiniCorners& mini,
                  const MiniCubeStrokes& strokes, int16_t cx, int16_t cy, uint8_t i, bool isPush,
                  bool pass);
void DrawPanel(DisplayUnit& unit, const SpriteBanks& banks, const GameState& g);

}  // namespace qrk
