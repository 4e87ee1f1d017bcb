#include "render/faces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/room_view.h"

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

// Lattice index steps along the room's x, y and z.
constexpr int kLatticeStride[3] = {LatticeIndex(1, 0, 0), LatticeIndex(0, 1, 0),
                                   LatticeIndex(0, 0, 1)};

enum class PlaneSide : uint8_t { kAway, kToward, kMixed };

// The answer FaceTowardViewer gives at every lattice point of the patch of
// plane `plane` (on face f's axis) whose other two coordinates run from
// first to first + 5, when one answer holds for all of them; else kMixed.
//
// The patch's points lie within rounding of an affine grid, on which the
// dot product with the normal is affine and so takes its extremes at the
// four corners. The lattice walk makes each point in at most about 450
// single-precision additions, each off by at most 2^-24 of the largest
// coordinate it passes; the dot product adds three roundings. When all four
// corners clear zero by margin, over six times that error, every point
// gives their answer.
PlaneSide PatchSide(const GameState& g, Face f, int plane, int first, float margin) {
  const int a = FaceAxis(f), u = (a + 1) % 3, v = (a + 2) % 3;
  const int base = plane * kLatticeStride[a] + first * (kLatticeStride[u] + kLatticeStride[v]);
  const int du = (kRoomCells - 1) * kLatticeStride[u], dv = (kRoomCells - 1) * kLatticeStride[v];
  int toward = 0, away = 0;
  for (const int n : {base, base + du, base + dv, base + du + dv}) {
    const float d = Vec3Dot(g.faceNormals[f], g.lattice[n]);
    toward += d < -margin;
    away += d > margin;
  }
  return toward == 4 ? PlaneSide::kToward : away == 4 ? PlaneSide::kAway : PlaneSide::kMixed;
}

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

void ClassifyCellFaces(const GameState& g, CellFaceSides& sides) {
  float reach = 0.0f;
  for (const Vec3& c : g.roomCorners) {
    reach = std::max({reach, std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
  }
  // The walk passes the lattice and at most one step (a sixth of an edge)
  // beyond it on each axis: within twice the corners' reach.
  const float coordinateBound = 2.0f * reach;

  // side[f][p]: face f of the cells whose tested corner lies on plane p.
  PlaneSide side[kFaceCount][kRoomCells + 1];
  for (Face f : kFaces) {
    const Vec3& n = g.faceNormals[f];
    const float margin =
        (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z)) * coordinateBound * 0x1p-11f;
    // A plus face is tested at the cell's maximum corner.
    const int first = IsPlusFace(f) ? 1 : 0;
    for (int p = 0; p <= kRoomCells; ++p) side[f][p] = PatchSide(g, f, p, first, margin);
  }

  // The two faces of axis a of a cell at coordinate i on that axis, as
  // front and back bits, from the answers toward(face, plane) gives; the
  // plus face is asked only when the minus face is not in front.
  auto axisFaces = [](int a, int i, auto toward, uint8_t& front, uint8_t& back) {
    const Face low = AxisFace(a, false), high = Opposite(low);
    if (toward(low, i)) {
      front |= FaceBit(low);
      back |= FaceBit(high);
    } else {
      back |= FaceBit(low);
      (toward(high, i + 1) ? front : back) |= FaceBit(high);
    }
  };

  // The bits of each axis and coordinate that the planes settle alone.
  struct AxisFaces {
    bool settled;
    uint8_t front, back;
  };
  AxisFaces settled[3][kRoomCells];
  for (int a = 0; a < 3; ++a) {
    for (int i = 0; i < kRoomCells; ++i) {
      AxisFaces& s = settled[a][i];
      s = {true, 0, 0};
      axisFaces(
          a, i,
          [&](Face f, int plane) {
            s.settled = s.settled && side[f][plane] != PlaneSide::kMixed;
            return side[f][plane] == PlaneSide::kToward;
          },
          s.front, s.back);
    }
  }

  sides.layered = true;
  for (int a = 0; a < 3; ++a) {
    const Face low = AxisFace(a, false), high = Opposite(low);
    for (int i = 0; i < kRoomCells; ++i) {
      const AxisFaces& s = settled[a][i];
      const AxisFaces& next = settled[a][std::min(i + 1, kRoomCells - 1)];
      sides.layered = sides.layered && s.settled &&
                      (s.front & FaceBit(low)) <= (next.front & FaceBit(low)) &&
                      (s.front & FaceBit(high)) >= (next.front & FaceBit(high));
    }
  }

  for (int z = 0; z < kRoomCells; ++z) {
    for (int y = 0; y < kRoomCells; ++y) {
      for (int x = 0; x < kRoomCells; ++x) {
        const AxisFaces* s[3] = {&settled[0][x], &settled[1][y], &settled[2][z]};
        uint8_t front = s[0]->front | s[1]->front | s[2]->front;
        uint8_t back = s[0]->back | s[1]->back | s[2]->back;
        if (!(s[0]->settled && s[1]->settled && s[2]->settled)) {
          // Where a plane has no one answer, each cell's own corners decide.
          const int at[3] = {x, y, z};
          const uint16_t c0 = LatticeIndex(x, y, z);
          front = back = 0;
          for (int a = 0; a < 3; ++a) {
            axisFaces(
                a, at[a],
                [&](Face f, int plane) {
                  return side[f][plane] == PlaneSide::kMixed
                             ? FaceTowardViewer(g, f, IsPlusFace(f) ? c0 + kCellDiagonal : c0)
                             : side[f][plane] == PlaneSide::kToward;
                },
                front, back);
          }
        }
        sides.front[CellIndex(x, y, z)] = front;
        sides.back[CellIndex(x, y, z)] = back;
      }
    }
  }
}

float FacePlaneConstant(const GameState& g, uint8_t face, uint16_t n) {
  return -Vec3Dot(g.faceNormals[face], g.lattice[n]);
}

}  // namespace qrk
