#pragma once
// A sprite being drawn: palette indices row by row, the transparent colour
// where nothing is drawn.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "pack/transparent_colour.h"

namespace qrk::art {

inline constexpr uint8_t kClear = kTransparentColour;

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  Canvas() = default;
  Canvas(int w, int h, uint8_t fill = kClear) : width(w), height(h), pixels(w * h, fill) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t At(int x, int y) const { return Inside(x, y) ? pixels[y * width + x] : kClear; }
  // Drawing outside the canvas is dropped, so shapes may run over its edge.
  void Set(int x, int y, uint8_t c) {
    if (Inside(x, y)) pixels[y * width + x] = c;
  }
};

// What each character of a piece of text pixel art stands for; '.' and ' '
// are always clear.
using Legend = std::initializer_list<std::pair<char, uint8_t>>;

// Draws rows of pixel art with its top-left corner at (x, y); characters
// missing from the legend are clear.
void Paint(Canvas& canvas, int x, int y, std::initializer_list<std::string_view> rows,
           Legend legend);

// Copies every non-clear pixel of piece onto canvas at (x, y).
void Stamp(Canvas& canvas, const Canvas& piece, int x, int y);
Canvas Rotated180(const Canvas& canvas);
// A quarter turn counter-clockwise as seen on the screen: w x h becomes h x w.
Canvas RotatedLeft(const Canvas& canvas);
// Reflected across the diagonal from the top right to the bottom left.
Canvas FlippedAntiDiagonal(const Canvas& canvas);

// A one-pixel line from (x0, y0) to (x1, y1), both ends included.
void Line(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour);

// Gives every clear pixel that touches a drawn one (sideways, up or down)
// the colour edge.
void Outline(Canvas& canvas, uint8_t edge);

}  // namespace qrk::art
