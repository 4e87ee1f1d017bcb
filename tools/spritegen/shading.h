#pragma once
// Light and colour ramps for the procedurally drawn sprites.
#include <cstdint>
#include <span>

namespace qrk::art {

// Palette entries from darkest to brightest.
using Ramp = std::span<const uint8_t>;

// The ramp entry for brightness t (0 darkest, 1 brightest, clamped). The
// pixel position picks a 4 x 4 ordered-dither threshold, so that a smooth
// brightness does not band; dither 0 rounds plainly.
uint8_t RampColour(Ramp ramp, double t, int x, int y, double dither = 0.5);

// A unit vector for a light direction.
struct Light {
  double x, y, z;
};
Light Normalised(double x, double y, double z);

// Brightness of a sphere point with unit normal (nx, ny, nz) seen along +z
// (toward the viewer), lit from light: ambient, diffuse and a highlight of
// the given sharpness.
double SphereBrightness(double nx, double ny, double nz, Light light, double ambient,
                        double highlight, double sharpness);

// Fraction of the pixel (x, y) inside a shape, sampled on an n x n grid;
// inside(u, v) gets the sample's position in pixels.
template <typename Inside>
double Coverage(int x, int y, Inside inside, int n = 4) {
  int hits = 0;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      if (inside(x + (i + 0.5) / n, y + (j + 0.5) / n)) ++hits;
    }
  }
  return static_cast<double>(hits) / (n * n);
}

}  // namespace qrk::art
