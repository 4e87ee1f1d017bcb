/*
 * Turns a surface normal and a light into a brightness, and a brightness into a palette entry from
 * a ramp.
 */
#include "tools/spritegen/shading.h"

#include <algorithm>
#include <cmath>

namespace qrk::art {
namespace {

constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

uint8_t RampColour(Ramp ramp, double t, int x, int y, double dither) {
  const int last = static_cast<int>(ramp.size()) - 1;
  // With dither 0.5 the threshold runs from about 0.27 to 0.73 over the 4 x 4 tile; with 0 it is
  // 0.5 everywhere.
  const double threshold = 0.5 + dither * ((kBayer4[y & 3][x & 3] + 0.5) / 16.0 - 0.5);
  const double level = std::clamp(t, 0.0, 1.0) * last;
  const int base = static_cast<int>(std::floor(level));
  const int index = base + (level - base >= threshold ? 1 : 0);
  return ramp[std::clamp(index, 0, last)];
}

Light Normalised(double x, double y, double z) {
  // The vector must not be zero, as its length is the divisor.
  const double len = std::sqrt(x * x + y * y + z * z);
  return {x / len, y / len, z / len};
}

double SphereBrightness(double nx, double ny, double nz, Light light, double ambient,
                        double highlight, double sharpness) {
  const double diffuse = std::max(0.0, nx * light.x + ny * light.y + nz * light.z);
  // Blinn's half vector between the light and the viewer (0, 0, 1).
  const Light half = Normalised(light.x, light.y, light.z + 1.0);
  const double facing = std::max(0.0, nx * half.x + ny * half.y + nz * half.z);
  // The highlight can lift the sum above 1; RampColour clamps it.
  return ambient + (1.0 - ambient) * diffuse + highlight * std::pow(facing, sharpness);
}

}  // namespace qrk::art
