#pragma once
// Every sprite of the game, drawn from the sources in this folder.
#include "tools/spritegen/canvas.h"

namespace qrk::art {

// The ball as it looks when it is height pixels tall; width pixels make it
// round on the 4:3 screen.
Canvas DrawBall(int width, int height);
// The item gem at that size, in the tint base colours 248 to 255.
Canvas DrawItem(int width, int height);
// The large text glyph of ch ("0" to "9", "A" to "Z", ":", "!", "?"); any
// other character gives the glyph shown for characters without their own.
Canvas DrawBigGlyph(char ch);

// Panel sprites: 0 to 5 the view rotation arrows, 6 to 19 the figure's
// frames, 20 the emblem, 21 to 23 the backdrop's decorations, 24 and 25
// spares that the game never shows.
inline constexpr int kPanelSprites = 26;
struct SpriteSize {
  int width, height;
};
inline constexpr SpriteSize kPanelSpriteSizes[kPanelSprites] = {
    {16, 12}, {16, 12}, {12, 16}, {12, 16}, {16, 16}, {16, 16},  // arrows
    {36, 19}, {36, 19}, {36, 19}, {36, 19}, {36, 19}, {36, 19},  // figure 6..11
    {36, 21},                                                    // figure 12, arms up
    {36, 19}, {36, 19}, {36, 19}, {36, 19}, {36, 19}, {36, 19},  // figure 13..18
    {36, 19},                                                    // figure 19
    {39, 27},                                                    // emblem
    {33, 23}, {56, 38}, {30, 15},                                // decorations
    {26, 21}, {26, 21},                                          // spares
};
Canvas DrawArrow(int number);
Canvas DrawFigure(int frame);
Canvas DrawEmblem();
Canvas DrawDecoration(int number);
Canvas DrawSpare(int number);

}  // namespace qrk::art
