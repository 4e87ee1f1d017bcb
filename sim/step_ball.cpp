#include "sim/step_ball.h"

#include <initializer_list>
#include <numbers>

#include "math3d/vec3.h"
#include "sim/cell_codes.h"
#include "sim/push_directions.h"
#include "sim/sound_cues.h"
#include "sim/touch_cell.h"
#include "sim/wall_tiles.h"

namespace qrk {

namespace {

constexpr double kPi = std::numbers::pi;

// Faces: 0 = -x, 1 = +x, 2 = -y, 3 = +y, 4 = -z, 5 = +z.
struct EdgeRule {
  int faceA, faceB;
  bool yGroup;
};

constexpr EdgeRule kEdges[12] = {
    {2, 4, true},   // -y, -z, along x
    {1, 2, true},   // +x, -y, along z
    {2, 5, true},   // -y, +z, along x
    {0, 2, true},   // -x, -y, along z
    {3, 4, true},   // +y, -z, along x
    {1, 3, true},   // +x, +y, along z
    {3, 5, true},   // +y, +z, along x
    {0, 3, true},   // -x, +y, along z
    {0, 4, false},  // -x, -z, along y
    {1, 4, false},  // +x, -z, along y
    {1, 5, false},  // +x, +z, along y
    {0, 5, false},  // -x, +z, along y
};

constexpr int kCorners[8][3] = {{0, 2, 4}, {1, 2, 4}, {1, 2, 5}, {0, 2, 5},
                                {0, 3, 4}, {1, 3, 4}, {1, 3, 5}, {0, 3, 5}};

constexpr int Axis(int face) { return face / 2; }
constexpr bool HighSide(int face) { return face & 1; }
constexpr uint8_t Bit(int face) { return static_cast<uint8_t>(1 << face); }

float& Component(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float Component(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// a := 2b - a - pi: the direction mirrored about the normal's angle b and
// reversed; pi at full precision.
float Reflect(float a, float b) { return static_cast<float>(static_cast<double>(2 * b - a) - kPi); }

// The ball's cell and the faces and bounce flags of the step under way.
struct Step {
  int cell[3];
  uint8_t nearFaces = 0;
  bool faceOrCorner = false, yEdge = false, xzEdge = false;
  float yaw = 0, pitch = 0, speed = 0;

  bool Bounced() const { return faceOrCorner || yEdge || xzEdge; }
};

// From the ball's centre to the edge line or corner point where the given
// faces of its cell meet; 0 on the axes of the other faces.
Vec3 NormalTo(const GameState& g, std::initializer_list<int> faces) {
  Vec3 n{0, 0, 0};
  for (int f : faces) {
    const float plane = Component(HighSide(f) ? g.ballCellHigh : g.ballCellLow, Axis(f));
    Component(n, Axis(f)) = plane - Component(g.ballPos, Axis(f));
  }
  return n;
}

// The neighbour of the ball's cell one step across each of the given faces.
bool NeighbourBlocks(GameState& g, Machine& machine, const Step& s,
                     std::initializer_list<int> faces) {
  int n[3] = {s.cell[0], s.cell[1], s.cell[2]};
  for (int f : faces) n[Axis(f)] += HighSide(f) ? 1 : -1;
  return BlocksBall(g, machine, n[0], n[1], n[2]);
}

void MarkBounce(GameState& g, std::initializer_list<int> faces) {
  if (g.blockHitThisStep) return;
  for (int f : faces) g.bounceFaces |= Bit(f);
}

void MoveBall(GameState& g) {
  if (g.slowTimer > 0) {
    Vec3 half;
    Vec3Scale(half, g.ballVel, 0.5f);
    Vec3AddTo(g.ballPos, half);
    return;
  }
  Vec3AddTo(g.ballPos, g.ballVel);
  if (g.fastTimer > 0) Vec3AddTo(g.ballPos, g.ballVel);
}

bool BeyondTheRoom(const GameState& g) {
  const float r = g.ballRadius;
  for (float p : {g.ballPos.x, g.ballPos.y, g.ballPos.z}) {
    if (p < -96 - r || p > 96 + r) return true;
  }
  return false;
}

uint8_t NearFaces(const GameState& g) {
  const float r = g.ballRadius;
  uint8_t near = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const float p = Component(g.ballPos, axis);
    if (p - Component(g.ballCellLow, axis) < r) near |= Bit(2 * axis);
    if (Component(g.ballCellHigh, axis) - p < r) near |= Bit(2 * axis + 1);
  }
  return near;
}

void BounceOffFaces(GameState& g, Machine& machine, Step& s) {
  for (int d = 0; d < 6; ++d) {
    if (!(s.nearFaces & Bit(d)) || !NeighbourBlocks(g, machine, s, {d})) continue;
    float& v = Component(g.ballVel, Axis(d));
    v = -v;
    s.faceOrCorner = true;
    s.nearFaces &= static_cast<uint8_t>(~Bit(d));
    MarkBounce(g, {d});
  }
}

bool Approaches(const Vec3& vel, int face) {
  const float v = Component(vel, Axis(face));
  return HighSide(face) ? v > 0 : v < 0;
}

// A centre exactly on the edge line or corner point has no normal; such an
// edge or corner does not bounce (and its neighbour is not touched).
bool IsZero(const Vec3& n) { return n.x == 0 && n.y == 0 && n.z == 0; }

void BounceOffEdges(GameState& g, Machine& machine, Step& s) {
  for (const EdgeRule& e : kEdges) {
    const uint8_t faces = Bit(e.faceA) | Bit(e.faceB);
    if ((s.nearFaces & faces) != faces || (!e.yGroup && s.yEdge)) continue;
    const int along = 3 - Axis(e.faceA) - Axis(e.faceB);
    if (!InRoom(s.cell[along])) continue;
    const Vec3 n = NormalTo(g, {e.faceA, e.faceB});
    if (!(Vec3Length(n) < g.ballRadius)) continue;
    if (!Approaches(g.ballVel, e.faceA) && !Approaches(g.ballVel, e.faceB)) continue;
    if (IsZero(n) || !NeighbourBlocks(g, machine, s, {e.faceA, e.faceB})) continue;
    float normalYaw = 0, normalPitch = 0, normalLength = 0;
    Vec3ToSpherical(n, normalYaw, normalPitch, normalLength);
    if (e.yGroup) {
      if (!s.yEdge) s.pitch = Reflect(s.pitch, normalPitch);
      s.yaw = Reflect(s.yaw, normalYaw);
      s.yEdge = true;
    } else {
      s.yaw = Reflect(s.yaw, normalYaw);
      s.xzEdge = true;
    }
    MarkBounce(g, {e.faceA, e.faceB});
  }
}

void BounceOffCorners(GameState& g, Machine& machine, Step& s) {
  for (const auto& c : kCorners) {
    const uint8_t faces = Bit(c[0]) | Bit(c[1]) | Bit(c[2]);
    if ((s.nearFaces & faces) != faces) continue;
    const Vec3 n = NormalTo(g, {c[0], c[1], c[2]});
    if (!(Vec3Length(n) < g.ballRadius)) continue;
    if (IsZero(n) || !NeighbourBlocks(g, machine, s, {c[0], c[1], c[2]})) continue;
    float normalYaw = 0, normalPitch = 0, normalLength = 0;
    Vec3ToSpherical(n, normalYaw, normalPitch, normalLength);
    s.yaw = Reflect(s.yaw, normalYaw);
    s.pitch = Reflect(s.pitch, normalPitch);
    s.faceOrCorner = true;
    MarkBounce(g, {c[0], c[1], c[2]});
  }
}

}  // namespace

int16_t CellCoordinate(float p) {
  const float t = (p + 96) / 32;
  if (!(t > -32768.0f)) return INT16_MIN;  // also NaN
  if (t >= 32767.0f) return INT16_MAX;
  return static_cast<int16_t>(t);  // truncation toward zero
}

bool BlocksBall(GameState& g, Machine& machine, int x, int y, int z) {
  const bool ix = InRoom(x), iy = InRoom(y), iz = InRoom(z);
  if (ix && iy && iz) return TouchCell(g, machine, x, y, z);
  auto justOutside = [](int c) { return c == -1 || c == 6; };
  int wall = -1;
  if (justOutside(x) && iy && iz) wall = x < 0 ? 0 : 1;
  if (ix && justOutside(y) && iz) wall = y < 0 ? 2 : 3;
  if (ix && iy && justOutside(z)) wall = z < 0 ? 4 : 5;
  if (wall < 0) return false;
  const WallTile tile = WallTileInFront(wall, x, y, z);
  return WallTileBlocks(g, wall, tile.row, tile.column);
}

void StepBall(GameState& g, Machine& machine) {
  const Vec3 oldPos = g.ballPos;
  if (Vec3Length(g.ballVel) == 0) {
    ApplyPushes(g);
    return;
  }
  MoveBall(g);
  g.ballCell = CellCoord{CellCoordinate(g.ballPos.x), CellCoordinate(g.ballPos.y),
                         CellCoordinate(g.ballPos.z)};
  if (BeyondTheRoom(g)) return;

  Step s;
  s.cell[0] = g.ballCell.x;
  s.cell[1] = g.ballCell.y;
  s.cell[2] = g.ballCell.z;
  Vec3Set(g.ballCellLow, 32.0f * s.cell[0] - 96, 32.0f * s.cell[1] - 96, 32.0f * s.cell[2] - 96);
  Vec3Set(g.ballCellHigh, g.ballCellLow.x + 32, g.ballCellLow.y + 32, g.ballCellLow.z + 32);
  s.nearFaces = NearFaces(g);
  g.blockHitThisStep = 0;
  g.bounceFaces = 0;

  if (InRoom(s.cell[0], s.cell[1], s.cell[2]))
    TouchCell(g, machine, s.cell[0], s.cell[1], s.cell[2]);
  BounceOffFaces(g, machine, s);
  Vec3ToSpherical(g.ballVel, s.yaw, s.pitch, s.speed);
  BounceOffEdges(g, machine, s);
  if (!s.Bounced()) BounceOffCorners(g, machine, s);
  Vec3FromSpherical(g.ballVel, s.yaw, s.pitch, s.speed);
  if (g.ballInRoom == 1) ApplyPushes(g);

  if (s.Bounced()) {
    g.ballPos = oldPos;
    Vec3Scale(g.ballVel, g.ballVel, g.bounceFactor);
    if (!g.blockHitThisStep) PlayBounceCue(g, machine);
  }
}

}  // namespace qrk
