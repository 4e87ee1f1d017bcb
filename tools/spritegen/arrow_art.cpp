// The view rotation arrows around the panel's three boxes: curved tubes
// with a head, in dark green, so that the panel's tints of two and four
// groups up show them bright green while hovered and cyan while turning.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/spritegen/art.h"
#include "tools/spritegen/shading.h"

namespace qrk::art {
namespace {

constexpr uint8_t kArrowRamp[] = {192, 193, 194, 195, 196, 197, 198, 199};

// An arc of the ellipse around (cx, cy) from angle `from` to `to` (degrees,
// counter-clockwise on the screen), ending in a head that points on along
// the arc.
struct ArcArrow {
  int width, height;
  double cx, cy, rx, ry;
  double from, to;
  double halfWidth;  // of the tube
  double headLength, headHalfWidth;
};

struct Vec {
  double x, y;
};

Vec ArcPoint(const ArcArrow& a, double degrees) {
  const double t = degrees * std::numbers::pi / 180.0;
  return {a.cx + a.rx * std::cos(t), a.cy - a.ry * std::sin(t)};
}

// Distance from p to the arc, and how far across the tube it lies (0 on the
// centre line, 1 at the edge); the arc is walked in small steps.
double TubeDistance(const ArcArrow& a, Vec p) {
  double best = 1e9;
  const int steps = 200;
  for (int i = 0; i <= steps; ++i) {
    const Vec q = ArcPoint(a, a.from + (a.to - a.from) * i / steps);
    best = std::min(best, std::hypot(p.x - q.x, (p.y - q.y) * 1.2));
  }
  return best;
}

// Inside the head, and 0 at its spine to 1 at its edges.
bool InHead(const ArcArrow& a, Vec p, double& across) {
  const Vec end = ArcPoint(a, a.to);
  const Vec before = ArcPoint(a, a.to - (a.to - a.from) * 0.02);
  double dx = end.x - before.x, dy = (end.y - before.y) * 1.2;
  const double len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  // Head coordinates: along the direction of travel and across it, in
  // screen units with pixels 1.2 times as tall as wide.
  const double px = p.x - end.x, py = (p.y - end.y) * 1.2;
  const double along = px * dx + py * dy;
  const double side = -px * dy + py * dx;
  if (along < -0.6 || along > a.headLength) return false;
  const double half = a.headHalfWidth * (1.0 - std::max(0.0, along) / a.headLength);
  if (std::abs(side) > half) return false;
  across = half > 0 ? std::abs(side) / a.headHalfWidth : 1.0;
  return true;
}

Canvas Draw(const ArcArrow& a) {
  Canvas canvas(a.width, a.height);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      double across = 0;
      auto inside = [&](double px, double py) {
        double ignored;
        return TubeDistance(a, {px, py}) <= a.halfWidth || InHead(a, {px, py}, ignored);
      };
      if (Coverage(x, y, inside) < 0.5) continue;
      const Vec centre{x + 0.5, y + 0.5};
      const double tube = TubeDistance(a, centre) / a.halfWidth;
      double head = 2.0;
      if (InHead(a, centre, across)) head = across;
      const double t = 1.0 - std::pow(std::min({tube, head, 1.0}), 2.0);
      canvas.Set(x, y, RampColour(kArrowRamp, 0.15 + 0.85 * t, x, y, 0.0));
    }
  }
  Outline(canvas, 0);
  return canvas;
}

// Over the top of the left box, turning right; the rest follow by turning
// and mirroring it, so that all six share one drawing.
constexpr ArcArrow kTopArrow = {16, 12, 7.0, 11.0, 6.0, 8.5, 170.0, 42.0, 1.7, 4.2, 3.6};
// Around the top and left of the right box, turning counter-clockwise.
constexpr ArcArrow kTurnArrow = {16, 16, 10.5, 10.5, 8.0, 7.0, 25.0, 190.0, 1.7, 4.2, 3.6};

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
