#include "render/scene.h"

#include <array>
#include <bit>

#include "display/sprites.h"
#include "render/cells.h"
#include "render/faces.h"
#include "render/room_view.h"
#include "render/walls.h"

namespace qrk {

namespace {

// Candidate neighbours of the ball's cell by the faces they lie across (bit
// f for Face f). Faces, then edges, then corners.
constexpr std::array<uint8_t, 26> kReachCandidates = {
    0x01, 0x02, 0x04, 0x08, 0x10, 0x20,                                      // faces
    0x14, 0x06, 0x24, 0x05, 0x18, 0x0A, 0x28, 0x09, 0x11, 0x12, 0x22, 0x21,  // edges
    0x15, 0x16, 0x26, 0x25, 0x19, 0x1A, 0x2A, 0x29};                         // corners

int16_t Axis(const CellCoord& c, int axis) { return axis == 0 ? c.x : axis == 1 ? c.y : c.z; }
float Axis(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Distance from the ball centre to the cell side of face f.
float SideDistance(const GameState& g, Face f) {
  const int a = FaceAxis(f);
  return IsPlusFace(f) ? Axis(g.ballCellHigh, a) - Axis(g.ballPos, a)
                       : Axis(g.ballPos, a) - Axis(g.ballCellLow, a);
}

// Faces of cell c turned toward the eye, tested at its minimum corner for
// the minus faces and at its maximum corner for the plus faces.
uint8_t FrontFaces(const GameState& g, CellCoord c) {
  const uint16_t c0 = LatticeIndex(c.x, c.y, c.z);
  uint8_t front = 0;
  for (Face f : kFaces) {
    const uint16_t p = IsPlusFace(f) ? c0 + kCellDiagonal : c0;
    if (FaceTowardViewer(g, f, p)) front |= FaceBit(f);
  }
  return front;
}

void DrawBallOutsideRoom(DisplayUnit& unit, const SpriteBanks& banks, GameState& g, bool inFront) {
  if (!g.ballInRoom && g.ballInFront == inFront && !g.ballOutOfView) {
    DrawBallSprite(unit, banks, g);
  }
}

// Whether a ball outside the room lies beyond one of the front walls.
bool BallBeyondFrontWall(const GameState& g) {
  for (Face f : kFaces) {
    const uint16_t n = WallReferencePoint(f);
    if (FaceTowardViewer(g, f, n) &&
        Vec3Dot(g.faceNormals[f], g.ballView) + FacePlaneConstant(g, f, n) > 0.0f) {
      return true;
    }
  }
  return false;
}

}  // namespace

void ChooseBallDrawCell(GameState& g) {
  const CellCoord c = g.ballCell;
  const uint8_t front = FrontFaces(g, c);

  uint8_t reach = 0;
  for (Face f : kFaces) {
    const int16_t i = Axis(c, FaceAxis(f));
    const bool neighbourInRoom = IsPlusFace(f) ? i < kRoomCells - 1 : i > 0;
    if (g.ballRadius > SideDistance(g, f) && neighbourInRoom) reach |= FaceBit(f);
  }

  g.ballDrawCell = c;
  int bestAway = 0, bestToward = 0;
  const float r2 = static_cast<float>(g.ballRadius * g.ballRadius);
  for (const uint8_t mask : kReachCandidates) {
    if ((mask & reach) != mask) continue;
    if (std::popcount(mask) > 1) {
      float d2 = 0.0f;
      for (Face f : kFaces) {
        if (mask & FaceBit(f)) d2 += SideDistance(g, f) * SideDistance(g, f);
      }
      if (!(d2 < r2)) continue;
    }
    const int away = std::popcount(static_cast<uint8_t>(mask & ~front));
    const int toward = std::popcount(static_cast<uint8_t>(mask & front));
    if (away > bestAway || (away == bestAway && toward < bestToward)) {
      g.ballDrawCell = CellAcross(c, mask);
      bestAway = away;
      bestToward = toward;
    }
  }
}

void TraverseCells(DisplayUnit& unit, const SpriteBanks& banks, GameState& g, CellCoord c,
                   CellBounds bounds) {
  g.visitedCells[CellIndex(c.x, c.y, c.z)] = 1;

  // Both faces of an axis can be back faces (the eye between their planes),
  // never both front faces.
  const uint16_t c0 = LatticeIndex(c.x, c.y, c.z);
  const uint16_t c6 = c0 + kCellDiagonal;
  uint8_t front = 0, back = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const Face low = AxisFace(axis, false), high = Opposite(low);
    if (FaceTowardViewer(g, low, c0)) {
      front |= FaceBit(low);
      back |= FaceBit(high);
    } else {
      back |= FaceBit(low);
    }
    if (!(back & FaceBit(high))) {
      if (FaceTowardViewer(g, high, c6)) {
        front |= FaceBit(high);
        back |= FaceBit(low);
      } else {
        back |= FaceBit(high);
      }
    }
  }

  auto enter = [&](Face f, bool behind) {
    const int a = FaceAxis(f);
    const bool plus = IsPlusFace(f);
    const int16_t i = Axis(c, a);
    if (plus ? i >= bounds.hi[a] : i <= bounds.lo[a]) return;
    const CellCoord n = CellAcross(c, FaceBit(f));
    if (g.visitedCells[CellIndex(n.x, n.y, n.z)]) return;
    CellBounds nb = bounds;
    // What lies behind this cell must not reach around to its front.
    if (behind) (plus ? nb.lo[a] : nb.hi[a]) = static_cast<int16_t>(plus ? i + 1 : i - 1);
    TraverseCells(unit, banks, g, n, nb);
  };

  for (Face f : kFaces) {
    if (back & FaceBit(f)) enter(f, true);
  }
  if (g.hideBlocksTimer == 0) DrawCell(unit, banks, g, c, front);
  if (g.hideBallTimer == 0 && g.ballInRoom == 1 && c == g.ballDrawCell) {
    DrawBallSprite(unit, banks, g);
  }
  for (Face f : kFaces) {
    if (front & FaceBit(f)) enter(f, false);
  }
}

void DrawScene(DisplayUnit& unit, const SpriteBanks& banks, GameState& g) {
  ComputeFaceNormals(g);
  ComputeFaceShades(g);
  if (g.ballInRoom == 1) {
    ChooseBallDrawCell(g);
  } else {
    g.ballDrawCell = {2, 2, 2};
    g.ballInFront = BallBeyondFrontWall(g) ? 1 : 0;
  }
  g.visitedCells.fill(0);
  DrawBallOutsideRoom(unit, banks, g, false);
  if (g.openWallsTimer == 0) DrawWalls(unit, g, false);
  TraverseCells(unit, banks, g, g.ballDrawCell, {{0, 0, 0}, {5, 5, 5}});
  if (g.openWallsTimer == 0) DrawWalls(unit, g, true);
  DrawBallOutsideRoom(unit, banks, g, true);
}

}  // namespace qrk
