/*
 * Draws on palette-index canvases and makes turned or mirrored copies of them. Paint, Stamp, Line
 * and Outline change the canvas they are given and write through Canvas::Set, so whatever falls
 * past the edge is dropped. The turning functions leave their input alone and share Moved,
 * differing only in the coordinate mapping and result size they pass to it.
 */
#include "tools/spritegen/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qrk::art {
namespace {

uint8_t LegendColour(char ch, Legend legend) {
  for (const auto& [key, colour] : legend) {
    if (key == ch) return colour;
  }
  return kClear;
}

}  // namespace

void Paint(Canvas& canvas, int x, int y, std::initializer_list<std::string_view> rows,
           Legend legend) {
  int r = 0;
  for (std::string_view row : rows) {
    for (int col = 0; col < static_cast<int>(row.size()); ++col) {
      const char ch = row[col];
      if (ch == '.' || ch == ' ') continue;
      const uint8_t colour = LegendColour(ch, legend);
      // Clear characters are skipped, so painting can cover earlier pixels but never erase them.
      if (colour != kClear) canvas.Set(x + col, y + r, colour);
    }
    ++r;
  }
}

void Stamp(Canvas& canvas, const Canvas& piece, int x, int y) {
  for (int r = 0; r < piece.height; ++r) {
    for (int c = 0; c < piece.width; ++c) {
      const uint8_t p = piece.At(c, r);
      if (p != kClear) canvas.Set(x + c, y + r, p);
    }
  }
}

namespace {

// Each pixel (c, r) of canvas moved to where(c, r) on a canvas of w x h.
template <typename Where>
Canvas Moved(const Canvas& canvas, int w, int h, Where where) {
  Canvas out(w, h);
  for (int r = 0; r < canvas.height; ++r) {
    for (int c = 0; c < canvas.width; ++c) {
      const auto [x, y] = where(c, r);
      out.Set(x, y, canvas.At(c, r));
    }
  }
  return out;
}

}  // namespace

Canvas Rotated180(const Canvas& canvas) {
  const int w = canvas.width, h = canvas.height;
  return Moved(canvas, w, h, [&](int c, int r) { return std::pair{w - 1 - c, h - 1 - r}; });
}

Canvas RotatedLeft(const Canvas& canvas) {
  const int w = canvas.width, h = canvas.height;
  // On a 3 x 2 canvas the top right pixel (2, 0) lands on (0, 0) of the 2 x 3 result.
  return Moved(canvas, h, w, [&](int c, int r) { return std::pair{r, w - 1 - c}; });
}

Canvas FlippedAntiDiagonal(const Canvas& canvas) {
  const int w = canvas.width, h = canvas.height;
  return Moved(canvas, h, w, [&](int c, int r) { return std::pair{h - 1 - r, w - 1 - c}; });
}

void Line(Canvas& canvas, int x0, int y0, int x1, int y1, uint8_t colour) {
  // Stepping along the longer axis moves each point by at most one pixel either way, so the line
  // has no gaps.
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    // When both ends coincide, steps is 0; t stays 0 and a single pixel is drawn without dividing
    // by zero.
    const double t = steps ? static_cast<double>(i) / steps : 0.0;
    canvas.Set(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
               static_cast<int>(std::lround(y0 + (y1 - y0) * t)), colour);
  }
}

void Outline(Canvas& canvas, uint8_t edge) {
  // Neighbours are read from a copy; otherwise pixels just given the edge colour would count as
  // drawn and the outline would spread.
  const Canvas before = canvas;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (before.At(x, y) != kClear) continue;
      if (before.At(x - 1, y) != kClear || before.At(x + 1, y) != kClear ||
          before.At(x, y - 1) != kClear || before.At(x, y + 1) != kClear) {
        canvas.Set(x, y, edge);
      }
    }
  }
}

}  // namespace qrk::art
