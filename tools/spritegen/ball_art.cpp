// The ball: a glossy red sphere lit from the upper left, with a white
// highlight and a faint light bounced back on its lower right rim.
#include <cmath>

#include "tools/spritegen/art.h"
#include "tools/spritegen/shading.h"

namespace qrk::art {
namespace {

// Dark red (group 11) into red (12), then salmon (14) and the pink to white
// of group 3 for the highlight.
constexpr uint8_t kBallRamp[] = {88,  89,  90,  91,  92, 93, 94, 95, 100,
                                 101, 102, 103, 119, 31, 29, 27, 25, 24};

}  // namespace

Canvas DrawBall(int width, int height) {
  Canvas ball(width, height);
  const Light light = Normalised(-0.55, -0.65, 0.75);
  // Tiny balls are a solid blob: coverage sampling would leave them empty.
  const double needed = height <= 2 ? 0.0 : 0.5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto inside = [&](double px, double py) {
        const double u = px / width * 2 - 1, v = py / height * 2 - 1;
        return u * u + v * v <= 1.0;
      };
      if (Coverage(x, y, inside) <= needed && needed > 0) continue;
      const double u = (x + 0.5) / width * 2 - 1, v = (y + 0.5) / height * 2 - 1;
      const double r2 = std::min(u * u + v * v, 1.0);
      const double nz = std::sqrt(1.0 - r2);
      // The lit side reaches the brightest red; only the highlight goes
      // on through pink to white.
      const double diffuse = SphereBrightness(u, v, nz, light, 0.08, 0.0, 1.0);
      const double gloss = SphereBrightness(u, v, nz, light, 0.0, 1.0, 70.0) -
                           SphereBrightness(u, v, nz, light, 0.0, 0.0, 1.0);
      double t = 0.64 * diffuse + 0.6 * gloss;
      // Light bounced from below right lifts the shadowed rim a little.
      const double rim = std::max(0.0, 0.6 * u + 0.8 * v) * (1.0 - nz);
      t += 0.12 * rim;
      ball.Set(x, y, RampColour(kBallRamp, t, x, y, height >= 8 ? 0.6 : 0.0));
    }
  }
  return ball;
}

}  // namespace qrk::art
