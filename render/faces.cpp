#include "render/faces.h"

#include <array>
#include <cmath>

namespace qrk {

namespace {

// Normal of face f = cross(corner a1 - corner a0, corner b1 - corner b0).
struct NormalCorners {
  int a1, a0, b1, b0;
};
constexpr std::array<NormalCorners, kFaceCount> kNormalCorners = {{
    {3, 0, 7, 0},  // -x
    {5, 1, 6, 1},  // +x
    {1, 0, 2, 0},  // -y
    {7, 4, 6, 4},  // +y
    {4, 0, 5, 0},  // -z
    {2, 3, 6, 3},  // +z
}};

}  // namespace

void ComputeFaceNormals(GameState& g) {
  for (Face f : kFaces) {
    const NormalCorners& c = kNormalCorners[f];
    Vec3 a{}, b{};
    Vec3Sub(a, g.roomCorners[c.a1], g.roomCorners[c.a0]);
    Vec3Sub(b, g.roomCorners[c.b1], g.roomCorners[c.b0]);
    Vec3Cross(g.faceNormals[f], a, b);
  }
}

void ComputeFaceShades(GameState& g) {
  for (Face f : kFaces) {
    const float c = Vec3CosAngle(g.faceNormals[f], LightDir);
    const float v = -std::trunc(c * 8.0f);
    g.faceShade[f] = v >= 0.0f ? static_cast<uint8_t>(v) : 0;
  }
}

bool FaceTowardViewer(const GameState& g, uint8_t face, uint16_t n) {
  return Vec3Dot(g.faceNormals[face], g.lattice[n]) < 0.0f;
}

float FacePlaneConstant(const GameState& g, uint8_t face, uint16_t n) {
  return -Vec3Dot(g.faceNormals[face], g.lattice[n]);
}

}  // namespace qrk
