// The item: a cut gem seen from the side, its facets in the eight tint base
// shades so that every colour group makes a different stone of it.
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/spritegen/art.h"
#include "tools/spritegen/shading.h"

namespace qrk::art {
namespace {

struct Point {
  double x, y;
};

// Facets in a square from (-1, -1) to (1, 1), y down: the crown above the
// girdle at y = kGirdle, the pavilion below it running to the culet.
constexpr double kTop = -0.78, kGirdle = -0.22, kCulet = 0.98;
constexpr double kTable = 0.42;  // half width of the flat top

struct Facet {
  std::array<Point, 4> corners;  // a triangle repeats its last corner
  uint8_t shade;                 // 0 to 7
};

constexpr Facet kFacets[] = {
    // crown: left bezel, table front, right bezel
    {{{{-1.0, kGirdle}, {-kTable, kTop}, {-0.45, kGirdle}, {-0.45, kGirdle}}}, 7},
    {{{{-kTable, kTop}, {kTable, kTop}, {0.45, kGirdle}, {-0.45, kGirdle}}}, 5},
    {{{{kTable, kTop}, {1.0, kGirdle}, {0.45, kGirdle}, {0.45, kGirdle}}}, 3},
    // pavilion: four facets meeting at the culet
    {{{{-1.0, kGirdle}, {-0.45, kGirdle}, {0.0, kCulet}, {0.0, kCulet}}}, 6},
    {{{{-0.45, kGirdle}, {0.0, kGirdle}, {0.0, kCulet}, {0.0, kCulet}}}, 4},
    {{{{0.0, kGirdle}, {0.45, kGirdle}, {0.0, kCulet}, {0.0, kCulet}}}, 2},
    {{{{0.45, kGirdle}, {1.0, kGirdle}, {0.0, kCulet}, {0.0, kCulet}}}, 1},
};

// Inside a convex polygon given in either turning order.
bool InsideFacet(const Facet& f, Point p) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Point a = f.corners[i], b = f.corners[(i + 1) % 4];
    if (a.x == b.x && a.y == b.y) continue;
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const int s = cross > 1e-9 ? 1 : (cross < -1e-9 ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

int FacetAt(Point p) {
  for (int i = 0; i < static_cast<int>(std::size(kFacets)); ++i) {
    if (InsideFacet(kFacets[i], p)) return i;
  }
  return -1;
}

}  // namespace

Canvas DrawItem(int width, int height) {
  Canvas gem(width, height);
  auto toGem = [&](double px, double py) { return Point{px / width * 2 - 1, py / height * 2 - 1}; };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double cover =
          Coverage(x, y, [&](double px, double py) { return FacetAt(toGem(px, py)) >= 0; });
      if (cover < (height <= 3 ? 0.25 : 0.5)) continue;
      int facet = FacetAt(toGem(x + 0.5, y + 0.5));
      if (facet < 0) facet = 1;
      gem.Set(x, y, static_cast<uint8_t>(248 + kFacets[facet].shade));
    }
  }
  // The pavilion's lower edges a shade darker, so that the stone keeps its
  // outline on a block of its own colour.
  if (height >= 6) {
    const Canvas cut = gem;
    for (int y = height / 2; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t p = cut.At(x, y);
        if (p == kClear || p == 248) continue;
        if (cut.At(x, y + 1) == kClear || cut.At(x - 1, y) == kClear ||
            cut.At(x + 1, y) == kClear) {
          gem.Set(x, y, static_cast<uint8_t>(p - 1));
        }
      }
    }
  }
  // A sparkle on the table's upper left.
  if (height >= 5) {
    const int sx = static_cast<int>(width * 0.36), sy = static_cast<int>(height * 0.18);
    gem.Set(sx, sy, 255);
    if (height >= 11) {
      gem.Set(sx - 1, sy, 255);
      gem.Set(sx + 1, sy, 255);
      gem.Set(sx, sy - 1, 255);
      gem.Set(sx, sy + 1, 255);
    }
  }
  return gem;
}

}  // namespace qrk::art
