// The backdrop's decorations, drawn once among the stars: a ringed planet
// (21), a banded giant with a moon (22) and a comet (23); and the two spare
// records, a ball and a star.
#include <algorithm>
#include <cmath>

#include "tools/spritegen/art.h"
#include "tools/spritegen/shading.h"

namespace qrk::art {
namespace {

// Pixels are 1.2 times as tall as they are wide on the 4:3 screen, so
// shapes are laid out in square units: x as it is, y times kAspect.
constexpr double kAspect = 1.2;

struct Disc {
  double cx, cy, r;  // centre in pixels, radius in square units
  // Unit normal of the sphere under pixel position (px, py); false outside.
  bool Normal(double px, double py, double& nx, double& ny, double& nz) const {
    nx = (px - cx) / r;
    ny = (py - cy) * kAspect / r;
    const double d = nx * nx + ny * ny;
    nz = d > 1.0 ? 0.0 : std::sqrt(1.0 - d);
    return d <= 1.0;
  }
  bool Contains(double px, double py) const {
    double nx = 0, ny = 0, nz = 0;
    return Normal(px, py, nx, ny, nz);
  }
};

// Light from the upper left, like everything else on the screen.
const Light kSun = Normalised(-0.6, -0.45, 0.66);

double Lit(double nx, double ny, double nz) {
  return std::max(0.0, nx * kSun.x + ny * kSun.y + nz * kSun.z);
}

// The ringed planet: blue, with a pale ring tilted toward the viewer.
constexpr uint8_t kBluePlanet[] = {32, 33, 34, 40, 41, 42, 43, 44, 45, 46, 47, 15, 13};
constexpr uint8_t kRing[] = {144, 137, 139, 130, 131, 132, 133, 134, 135};

Canvas RingedPlanet() {
  Canvas c(33, 23);
  const Disc planet{16.5, 11.5, 9.5};
  // The ring: an ellipse band around the planet's centre, tilted.
  const double tilt = -0.28;  // slope of the ring's long axis
  auto ring = [&](double px, double py, bool& inFront) {
    const double x = px - planet.cx, y = (py - planet.cy) * kAspect;
    // Rotate into the ring's frame, then flatten.
    const double ct = std::cos(tilt), st = std::sin(tilt);
    const double u = x * ct + y * st, v = (-x * st + y * ct) / 0.3;
    const double d = std::sqrt(u * u + v * v);
    inFront = v > 0;
    return d >= 11.5 && d <= 16.2 ? d : -1.0;
  };
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      bool front = false;
      const double rd = ring(px, py, front);
      const bool onPlanet =
          Coverage(x, y, [&](double u, double v) { return planet.Contains(u, v); }) >= 0.5;
      if (rd >= 0 && (front || !onPlanet)) {
        // Ring bands: a dark gap in the middle; the part behind is dimmer.
        const double band = rd < 13.2 ? 0.8 : rd < 13.9 ? 0.3 : 1.0 - (rd - 13.9) * 0.25;
        const double shade = band * (front ? 1.0 : 0.6) * (px < planet.cx + 4 ? 1.0 : 0.75);
        c.Set(x, y, RampColour(kRing, shade, x, y));
        continue;
      }
      if (!onPlanet) continue;
      double nx, ny, nz;
      planet.Normal(px, py, nx, ny, nz);
      // Soft bands across the disc and the ring's shadow just above centre.
      double t = 0.08 + 0.92 * Lit(nx, ny, nz);
      t *= 0.9 + 0.1 * std::sin(ny * 9.0);
      bool ignored;
      const double behind = ring(px, py - 2.0, ignored);
      if (behind >= 0 && !front) t *= 0.55;
      c.Set(x, y, RampColour(kBluePlanet, t, x, y));
    }
  }
  return c;
}

// The giant: tan, cream and rust bands that drift, a dark night side, and
// a small grey moon at its upper right.
constexpr uint8_t kTanBand[] = {240, 144, 146, 148, 137, 139, 121, 123, 125, 127};
constexpr uint8_t kCreamBand[] = {240, 144, 146, 137, 139, 130, 132, 134, 135};
constexpr uint8_t kRustBand[] = {240, 144, 145, 104, 105, 106, 107, 108, 109};
constexpr uint8_t kMoon[] = {240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251};

Canvas BandedGiant() {
  Canvas c(56, 38);
  const Disc planet{25.0, 20.5, 20.5};
  const Disc moon{49.5, 5.0, 5.0};
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      double nx, ny, nz;
      if (Coverage(x, y, [&](double u, double v) { return planet.Contains(u, v); }) >= 0.5) {
        planet.Normal(px, py, nx, ny, nz);
        // Latitude on the sphere, waved a little so the bands look like weather.
        const double lat =
            std::asin(std::clamp(ny, -1.0, 1.0)) + 0.06 * std::sin(nx * 7.0 + ny * 3.0);
        const int band = static_cast<int>(std::floor((lat + 1.6) * 3.2)) % 3;
        const Ramp ramp = band == 0   ? Ramp(kTanBand)
                          : band == 1 ? Ramp(kCreamBand)
                                      : Ramp(kRustBand);
        const double t = 0.05 + 0.95 * std::pow(Lit(nx, ny, nz), 0.8);
        c.Set(x, y, RampColour(ramp, t, x, y));
        continue;
      }
      if (Coverage(x, y, [&](double u, double v) { return moon.Contains(u, v); }) >= 0.5) {
        moon.Normal(px, py, nx, ny, nz);
        double t = 0.1 + 0.9 * Lit(nx, ny, nz);
        // Two craters.
        if (std::hypot(px - 48.0, py - 4.0) < 1.3 || std::hypot(px - 51.5, py - 7.0) < 1.0)
          t *= 0.7;
        c.Set(x, y, RampColour(kMoon, t, x, y));
      }
    }
  }
  return c;
}

// The comet: a white head at the lower left and a streaked tail that fans
// out toward the upper right and thins away into the stars.
constexpr uint8_t kComet[] = {232, 233, 234, 235, 226, 227, 228, 229, 230, 231, 15, 13, 11, 9, 8};

Canvas Comet() {
  Canvas c(30, 15);
  const double hx = 4.5, hy = 11.0;  // the head, in pixels
  // Along the tail, in square units: up and to the right.
  const double ax = 0.93, ay = -0.37;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const double px = x + 0.5 - hx, py = (y + 0.5 - hy) * kAspect;
      const double along = px * ax + py * ay;
      const double across = -px * ay + py * ax;
      const double head = std::hypot(px, py);
      double t = head < 3.6 ? 1.0 - head / 3.6 * 0.55 : 0.0;
      if (along > 0) {
        const double width = 1.3 + along * 0.2;
        const double side = std::abs(across) / width;
        if (side < 1.0) {
          const double fade = std::max(0.0, 1.0 - along / 28.0);
          const double streaks = 0.8 + 0.2 * std::cos(across * 2.4);
          t = std::max(t, fade * streaks * (1.0 - side * side) * 0.95);
        }
      }
      // Faint parts thin out to a scatter of pixels instead of ending in an edge.
      constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
      if (t < 0.05 || (t < 0.3 && t / 0.3 < (kBayer[y & 3][x & 3] + 0.5) / 16.0)) continue;
      c.Set(x, y, RampColour(kComet, t, x, y));
    }
  }
  return c;
}

// A four-pointed star for the spare record.
constexpr uint8_t kStar[] = {240, 242, 244, 246, 248, 250, 252, 254, 255, 8};

Canvas Star(int w, int h) {
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h / 2.0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double u = std::abs(x + 0.5 - cx) / cx, v = std::abs(y + 0.5 - cy) / cy;
      const double spikes =
          std::max(1.0 - (u + 4 * v * u) - v * 0.2, 1.0 - (v + 4 * u * v) - u * 0.2);
      const double t = std::max(spikes, 0.9 - std::hypot(u, v) * 3.0);
      if (t <= 0.05) continue;
      c.Set(x, y, RampColour(kStar, t, x, y));
    }
  }
  return c;
}

}  // namespace

Canvas DrawDecoration(int number) {
  switch (number) {
    case 21:
      return RingedPlanet();
    case 22:
      return BandedGiant();
    default:
      return Comet();
  }
}

Canvas DrawSpare(int number) {
  const SpriteSize s = kPanelSpriteSizes[number];
  return number == 24 ? DrawBall(s.width, s.height) : Star(s.width, s.height);
}

}  // namespace qrk::art
