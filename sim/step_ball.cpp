/*
 * Moves the ball one step and bounces it off whatever blocks it. StepBall moves first, finds the
 * ball's cell and the cell faces nearer than one radius, touches that cell, then asks the
 * neighbours across faces, edges and, if nothing has bounced yet, corners. A face bounce flips one
 * velocity component, while edges and corners turn the yaw and pitch held in Step, so the velocity
 * is turned into angles after the faces and rebuilt after the corners. Asking about a neighbour
 * may dent, break or take it, so the cheap geometric tests come before the question.
 */
#include "sim/step_ball.h"

#include <algorithm>
#include <initializer_list>
#include <numbers>

#include "math3d/vec3.h"
#include "room/room_geometry.h"
#include "sim/cell_codes.h"
#include "sim/push_directions.h"
#include "sim/sound_cues.h"
#include "sim/tick_effects.h"
#include "sim/touch_cell.h"
#include "sim/wall_tiles.h"

namespace qrk {

namespace {

constexpr double kPi = std::numbers::pi;

// yGroup marks an edge with a y face, which can turn pitch as well as yaw; an edge along y turns
// only the yaw.
struct EdgeRule {
  Face faceA, faceB;
  bool yGroup;
};

// The order counts: the eight y-group edges come first, because a bounce off one of them rules out
// the four along y.
constexpr EdgeRule kEdges[12] = {
    {kMinusY, kMinusZ, true},   // along x
    {kPlusX, kMinusY, true},    // along z
    {kMinusY, kPlusZ, true},    // along x
    {kMinusX, kMinusY, true},   // along z
    {kPlusY, kMinusZ, true},    // along x
    {kPlusX, kPlusY, true},     // along z
    {kPlusY, kPlusZ, true},     // along x
    {kMinusX, kPlusY, true},    // along z
    {kMinusX, kMinusZ, false},  // along y
    {kPlusX, kMinusZ, false},   // along y
    {kPlusX, kPlusZ, false},    // along y
    {kMinusX, kPlusZ, false},   // along y
};

constexpr Face kCorners[8][3] = {{kMinusX, kMinusY, kMinusZ}, {kPlusX, kMinusY, kMinusZ},
                                 {kPlusX, kMinusY, kPlusZ},   {kMinusX, kMinusY, kPlusZ},
                                 {kMinusX, kPlusY, kMinusZ},  {kPlusX, kPlusY, kMinusZ},
                                 {kPlusX, kPlusY, kPlusZ},    {kMinusX, kPlusY, kPlusZ}};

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
  // Direction and speed after the face bounces; edges and corners change the angles and leave the
  // speed alone.
  float yaw = 0, pitch = 0, speed = 0;

  bool Bounced() const { return faceOrCorner || yEdge || xzEdge; }
};

// From the ball's centre to the edge line or corner point where the given
// faces of its cell meet; 0 on the axes of the other faces.
Vec3 NormalTo(const GameState& g, std::initializer_list<Face> faces) {
  Vec3 n{0, 0, 0};
  for (Face f : faces) {
    const float plane = Component(IsPlusFace(f) ? g.ballCellHigh : g.ballCellLow, FaceAxis(f));
    Component(n, FaceAxis(f)) = plane - Component(g.ballPos, FaceAxis(f));
  }
  return n;
}

// The neighbour of the ball's cell one step across each of the given faces.
bool NeighbourBlocks(GameState& g, Machine& machine, const Step& s,
                     std::initializer_list<Face> faces) {
  int n[3] = {s.cell[0], s.cell[1], s.cell[2]};
  // From cell (0, 3, 5), minus x and plus z lead to (-1, 3, 6), outside two walls at once, which
  // BlocksBall answers with false.
  for (Face f : faces) n[FaceAxis(f)] += IsPlusFace(f) ? 1 : -1;
  return BlocksBall(g, machine, n[0], n[1], n[2]);
}

void MarkBounce(GameState& g, std::initializer_list<Face> faces) {
  // Once a block has been hit in this step no more faces are recorded, though those recorded
  // earlier stay.
  if (g.blockHitThisStep) return;
  for (Face f : faces) g.bounceFaces |= FaceBit(f);
}

// The velocity itself stays as it is: at 3 per step the ball moves 1.5 when slow and 6 when fast.
// Slow wins if both timers run.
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

uint8_t NearFaces(const GameState& g) {
  const float r = g.ballRadius;
  uint8_t near = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const float p = Component(g.ballPos, axis);
    // A centre just outside the low wall still has cell 0, as the coordinate is truncated toward
    // zero; its distance is then negative and counts as near.
    if (p - Component(g.ballCellLow, axis) < r) near |= FaceBit(AxisFace(axis, false));
    if (Component(g.ballCellHigh, axis) - p < r) near |= FaceBit(AxisFace(axis, true));
  }
  return near;
}

void BounceOffFaces(GameState& g, Machine& machine, Step& s) {
  for (Face d : kFaces) {
    if (!(s.nearFaces & FaceBit(d)) || !NeighbourBlocks(g, machine, s, {d})) continue;
    float& v = Component(g.ballVel, FaceAxis(d));
    v = -v;
    s.faceOrCorner = true;
    // A face that bounced is no longer near, so the edges and corners it belongs to are passed
    // over and the same contact does not turn the ball twice.
    s.nearFaces &= static_cast<uint8_t>(~FaceBit(d));
    MarkBounce(g, {d});
  }
}

bool Approaches(const Vec3& vel, Face face) {
  const float v = Component(vel, FaceAxis(face));
  return IsPlusFace(face) ? v > 0 : v < 0;
}

// A centre exactly on the edge line or corner point has no normal; such an
// edge or corner does not bounce (and its neighbour is not touched).
bool IsZero(const Vec3& n) { return n.x == 0 && n.y == 0 && n.z == 0; }

void BounceOffEdges(GameState& g, Machine& machine, Step& s) {
  for (const EdgeRule& e : kEdges) {
    const uint8_t faces = FaceBit(e.faceA) | FaceBit(e.faceB);
    if ((s.nearFaces & faces) != faces || (!e.yGroup && s.yEdge)) continue;
    // The axes are 0, 1 and 2 and add up to 3, so faces on x and z leave 1: the edge runs along y.
    const int along = 3 - FaceAxis(e.faceA) - FaceAxis(e.faceB);
    if (!InRoom(s.cell[along])) continue;
    const Vec3 n = NormalTo(g, {e.faceA, e.faceB});
    // Both planes can be near while the edge is not: 4 away from each, the edge is about 5.7 away,
    // out of reach for a radius of 5.
    if (!(Vec3Length(n) < g.ballRadius)) continue;
    // An edge is skipped only if the ball moves toward neither face. ballVel still holds the
    // velocity from before the edge bounces, as those turn only the angles in Step.
    if (!Approaches(g.ballVel, e.faceA) && !Approaches(g.ballVel, e.faceB)) continue;
    if (IsZero(n) || !NeighbourBlocks(g, machine, s, {e.faceA, e.faceB})) continue;
    float normalYaw = 0, normalPitch = 0, normalLength = 0;
    Vec3ToSpherical(n, normalYaw, normalPitch, normalLength);
    if (e.yGroup) {
      // Pitch is turned once per step, by the first y-group edge; further ones turn only the yaw.
      if (!s.yEdge) s.pitch = Reflect(s.pitch, normalPitch);
      s.yaw = Reflect(s.yaw, normalYaw);
      s.yEdge = true;
    } else {
      // When yaw equals the normal's yaw, the ball heads straight for the edge and gets that yaw
      // minus pi, the way back.
      s.yaw = Reflect(s.yaw, normalYaw);
      s.xzEdge = true;
    }
    MarkBounce(g, {e.faceA, e.faceB});
  }
}

void BounceOffCorners(GameState& g, Machine& machine, Step& s) {
  for (const auto& c : kCorners) {
    const uint8_t faces = FaceBit(c[0]) | FaceBit(c[1]) | FaceBit(c[2]);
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
  const float t = (p + kRoomHalfSize) / kCellSize;
  // The range is settled before the cast, because converting a float that does not fit int16_t is
  // undefined.
  if (!(t > -32768.0f)) return INT16_MIN;  // also NaN
  if (t >= 32767.0f) return INT16_MAX;
  return static_cast<int16_t>(t);  // truncation toward zero
}

bool BlocksBall(GameState& g, Machine& machine, int x, int y, int z) {
  const bool ix = InRoom(x), iy = InRoom(y), iz = InRoom(z);
  if (ix && iy && iz) return TouchCell(g, machine, x, y, z);
  auto justOutside = [](int c) { return c == -1 || c == kRoomCells; };
  Face wall;
  if (justOutside(x) && iy && iz) {
    wall = x < 0 ? kMinusX : kPlusX;
  } else if (ix && justOutside(y) && iz) {
    wall = y < 0 ? kMinusY : kPlusY;
  } else if (ix && iy && justOutside(z)) {
    wall = z < 0 ? kMinusZ : kPlusZ;
  } else {
    return false;
  }
  const WallTile tile = WallTileInFront(wall, x, y, z);
  return WallTileBlocks(g, wall, tile.row, tile.column);
}

bool BeyondTheRoom(const GameState& g) {
  const float r = g.ballRadius;
  for (float p : {g.ballPos.x, g.ballPos.y, g.ballPos.z}) {
    if (p < -kRoomHalfSize - r || p > kRoomHalfSize + r) return true;
  }
  return false;
}

bool BallLostForGood(const GameState& g) {
  // The radius may still change while the ball is outside, so the largest possible one counts:
  // with a present and base radius of 5, the reach is 96 + 16 = 112.
  const float reach =
      kRoomHalfSize + std::max({static_cast<int>(g.ballRadius), static_cast<int>(g.baseRadius),
                                kLargestGrownRadius});
  for (int axis = 0; axis < 3; ++axis) {
    const float p = Component(g.ballPos, axis), v = Component(g.ballVel, axis);
    if ((p > reach && v > 0) || (p < -reach && v < 0)) return true;
  }
  return false;
}

bool BallAtRest(const GameState& g) {
  return g.ballVel.x == 0 && g.ballVel.y == 0 && g.ballVel.z == 0 && g.pushSet == 0;
}

void StepBall(GameState& g, Machine& machine) {
  const Vec3 oldPos = g.ballPos;
  // A resting ball takes the pushes and moves from the next step on; no cell is touched.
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
  // NearFaces and NormalTo read these planes, so they have to be set first.
  Vec3Set(g.ballCellLow, CellLow(s.cell[0]), CellLow(s.cell[1]), CellLow(s.cell[2]));
  Vec3Set(g.ballCellHigh, g.ballCellLow.x + kCellSize, g.ballCellLow.y + kCellSize,
          g.ballCellLow.z + kCellSize);
  s.nearFaces = NearFaces(g);
  g.blockHitThisStep = 0;
  g.bounceFaces = 0;

  if (InRoom(s.cell[0], s.cell[1], s.cell[2]))
    TouchCell(g, machine, s.cell[0], s.cell[1], s.cell[2]);
  BounceOffFaces(g, machine, s);
  // Taken after the face bounces; angles from before them would undo the flipped components when
  // the velocity is rebuilt.
  Vec3ToSpherical(g.ballVel, s.yaw, s.pitch, s.speed);
  BounceOffEdges(g, machine, s);
  if (!s.Bounced()) BounceOffCorners(g, machine, s);
  Vec3FromSpherical(g.ballVel, s.yaw, s.pitch, s.speed);
  // Pushes come after the rebuild, which would overwrite them.
  if (g.ballInRoom == 1) ApplyPushes(g);

  if (s.Bounced()) {
    // The move is taken back so that the ball does not stay inside what it hit; the new velocity
    // carries it off in the next step. The bounce factor also scales the push just added.
    g.ballPos = oldPos;
    Vec3Scale(g.ballVel, g.ballVel, g.bounceFactor);
    if (!g.blockHitThisStep) PlayBounceCue(g, machine);
  }
}

}  // namespace qrk
