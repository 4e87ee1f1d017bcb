#pragma once
// The pixels of a line as DrawLine sets them: a Bresenham walk from the
// line's upper end (its first end when both lie on one row) down, one
// pixel per step along the longer axis, ties of the error term taking the
// diagonal step; max(dx, dy) + 1 pixels, both ends included.
#include <cstdlib>
#include <utility>

namespace qrk {

// The pen is put on the start and plots there (Start); for each further
// pixel it steps sideways by sx (Sideways), down by one (Down) or both, and
// plots again (Plot).
template <typename Pen>
void WalkLine(int x1, int y1, int x2, int y2, Pen& pen) {
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dy = y2 - y1;
  const int dx = std::abs(x2 - x1);
  const int sx = x2 >= x1 ? 1 : -1;
  pen.Start(x1, y1);
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      if (err >= 0) {
        pen.Down();
        err -= 2 * dx;
      }
      err += 2 * dy;
      pen.Sideways(sx);
      pen.Plot();
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      if (err >= 0) {
        pen.Sideways(sx);
        err -= 2 * dy;
      }
      err += 2 * dx;
      pen.Down();
      pen.Plot();
    }
  }
}

// The same walk for plot(x, y) called at each pixel.
template <typename PlotAt>
void WalkLinePixels(int x1, int y1, int x2, int y2, PlotAt plot) {
  struct Pen {
    PlotAt& plot;
    int x = 0, y = 0;
    void Start(int sx, int sy) {
      x = sx;
      y = sy;
      Plot();
    }
    void Sideways(int sx) { x += sx; }
    void Down() { ++y; }
    void Plot() { plot(x, y); }
  } pen{plot};
  WalkLine(x1, y1, x2, y2, pen);
}

}  // namespace qrk
