// The view rotation arrows around the panel's three boxes: curved tubes
// ending in a head, in dark green, so that the panel's tints of two and
// four groups up show them bright green while hovered and cyan while
// turning. Two are drawn; the other four are those turned and mirrored.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/spritegen/art.h"
#include "tools/spritegen/shading.h"

namespace qrk::art {
namespace {

constexpr uint8_t kArrowRamp[] = {192, 193, 194, 195, 196, 197, 198, 199};

// An arc of the ellipse around (cx, cy), from angle `from` to `to` in
// degrees (counter-clockwise on the screen), that ends where its tangent
// points straight down, so that the head below it points on along it.
struct Arc {
  int width, height;
  double cx, cy, rx, ry;
  double from, to;
};

constexpr double kHalfWidth = 1.35;  // of the tube, in pixels

double DistanceToArc(const Arc& a, double px, double py) {
  double best = 1e9;
  constexpr int kSteps = 240;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = (a.from + (a.to - a.from) * i / kSteps) * std::numbers::pi / 180.0;
    best = std::min(best, std::hypot(px - (a.cx + a.rx * std::cos(t)),
                                     (py - (a.cy - a.ry * std::sin(t))) * 1.2));
  }
  return best;
}

Canvas Draw(const Arc& a) {
  Canvas c(a.width, a.height);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const double d = DistanceToArc(a, x + 0.5, y + 0.5);
      if (d > kHalfWidth) continue;
      // Rounded like a tube: bright along the middle, dark at the rims.
      const double t = 1.0 - std::pow(d / kHalfWidth, 2.0);
      c.Set(x, y, RampColour(kArrowRamp, 0.15 + 0.85 * t, x, y, 0.0));
    }
  }
  // The head, centred under the arc's end.
  const double end = a.to * std::numbers::pi / 180.0;
  const int hx = static_cast<int>(std::floor(a.cx + a.rx * std::cos(end))) - 3;
  const int hy = static_cast<int>(std::floor(a.cy - a.ry * std::sin(end)));
  Paint(c, hx, hy, {"abcccba", ".abcba.", "..aba..", "...a..."},
        {{'a', 193}, {'b', 196}, {'c', 199}});
  return c;
}

// Over the top of the left box, turning right (clockwise), to 3 o'clock.
constexpr Arc kTopArrow = {16, 12, 7.0, 7.5, 6.0, 5.5, 180.0, 0.0};
// Around the top and the left of the right box, turning counter-clockwise
// to 9 o'clock.
constexpr Arc kTurnArrow = {16, 16, 10.5, 9.5, 7.5, 6.5, 22.0, 180.0};

}  // namespace

Canvas DrawArrow(int number) {
  switch (number) {
    case 0:
      return Draw(kTopArrow);
    case 1:
      return Rotated180(Draw(kTopArrow));
    case 2:
      return RotatedLeft(Draw(kTopArrow));
    case 3:
      return Rotated180(RotatedLeft(Draw(kTopArrow)));
    case 4:
      return Draw(kTurnArrow);
    default:
      return FlippedAntiDiagonal(Draw(kTurnArrow));
  }
}

}  // namespace qrk::art
