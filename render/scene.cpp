#include "render/scene.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

namespace {

// The ball inside the room is drawn at its draw cell's turn.
bool BallShowsInRoom(const GameState& g) { return g.hideBallTimer == 0 && g.ballInRoom == 1; }

bool NoCellShows(const GameState& g) {
  return g.hideBlocksTimer != 0 || std::none_of(g.cellCodes.begin(), g.cellCodes.end(),
                                                [&](uint8_t code) { return CellShows(g, code); });
}

// What the traversal of one frame draws with.
struct SceneWalk {
  DisplayUnit& unit;
  const SpriteBanks& banks;
  GameState& g;
  CellFaceSides sides;
  const CellOverlay* overlay;
};

// The inclusive bounds within which a traversal may enter cells, a byte per
// face f: the lowest coordinate on f's axis for a minus face, the highest
// for a plus face. The neighbour across face f lies within the bounds when
// the cell's coordinate on that axis differs from byte f.
using CellBounds = uint64_t;

int Bound(CellBounds b, Face f) { return static_cast<int>(b >> (8 * f) & 0xFF); }
constexpr CellBounds WithBound(CellBounds b, Face f, int coordinate) {
  return (b & ~(CellBounds{0xFF} << (8 * f))) | CellBounds(coordinate) << (8 * f);
}
constexpr CellBounds WholeRoom() {
  CellBounds b = 0;
  for (Face f : kFaces) b = WithBound(b, f, IsPlusFace(f) ? kRoomCells - 1 : 0);
  return b;
}

// The faces of axis a across which a cell at coordinate i on that axis has
// a neighbour within the bounds.
uint8_t AxisInBounds(CellBounds b, int a, int i) {
  const Face low = AxisFace(a, false), high = Opposite(low);
  return (i != Bound(b, low) ? FaceBit(low) : 0) | (i != Bound(b, high) ? FaceBit(high) : 0);
}

void TraverseCells(SceneWalk& w, int x, int y, int z, CellBounds bounds, uint8_t inBounds);

// Enters, in face order, the unvisited neighbours across faces (those within
// the bounds, which inBounds names). Behind the cell, its side of the axis
// stepped along is closed to them: what lies behind must not reach around
// to its front.
inline void EnterAcross(SceneWalk& w, int x, int y, int z, CellBounds bounds, uint8_t inBounds,
                        uint8_t faces, bool behind) {
  const int cell = CellIndex(x, y, z);
  for (faces &= inBounds; faces != 0; faces &= faces - 1) {
    const Face f = static_cast<Face>(std::countr_zero(faces));
    if (w.g.visitedCells[cell + kCellStep[f]]) continue;
    const int a = FaceAxis(f);
    int n[3] = {x, y, z};
    n[a] += IsPlusFace(f) ? 1 : -1;
    const CellBounds nb = behind ? WithBound(bounds, Opposite(f), n[a]) : bounds;
    const uint8_t otherAxes = inBounds & ~(FaceBit(f) | FaceBit(Opposite(f)));
    TraverseCells(w, n[0], n[1], n[2], nb, otherAxes | AxisInBounds(nb, a, n[a]));
  }
}

// inBounds: the faces of the cell across which a neighbour lies within the
// bounds.
void TraverseCells(SceneWalk& w, int x, int y, int z, CellBounds bounds, uint8_t inBounds) {
  GameState& g = w.g;
  const int cell = CellIndex(x, y, z);
  g.visitedCells[cell] = 1;
  EnterAcross(w, x, y, z, bounds, inBounds, w.sides.back[cell], true);
  const CellCoord c{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  const bool overlaid = w.overlay && c == w.overlay->cell;
  if (overlaid) w.overlay->draw(w.overlay->context, w.unit, g, w.sides.front[cell], false);
  if (g.hideBlocksTimer == 0) DrawCell(w.unit, w.banks, g, c, w.sides.front[cell]);
  if (overlaid) w.overlay->draw(w.overlay->context, w.unit, g, w.sides.front[cell], true);
  if (BallShowsInRoom(g) && c == g.ballDrawCell) DrawBallSprite(w.unit, w.banks, g);
  EnterAcross(w, x, y, z, bounds, inBounds, w.sides.front[cell], false);
}

}  // namespace

void KeepSceneState(GameState& g, bool cornersMoved) {
  if (cornersMoved) ComputeFaceNormals(g);
  if (g.ballInRoom != 1) g.ballInFront = BallBeyondFrontWall(g) ? 1 : 0;
}

namespace {

// Of the eight cells from i, bit 7 of the byte of each that holds an item:
// an item's code has bit 7 set and bit 6 clear.
uint64_t ItemBits(const GameState& g, int i) {
  static_assert(kCells % 8 == 0 && std::endian::native == std::endian::little);
  constexpr uint64_t kTopBits = 0x8080808080808080;
  uint64_t w;
  std::memcpy(&w, g.cellCodes.data() + i, sizeof w);
  return w & ~(w << 1) & kTopBits;
}

}  // namespace

bool SceneDrawsItem(const GameState& g) {
  if (g.hideBlocksTimer != 0) return false;
  for (int i = 0; i < kCells; i += 8) {
    if (ItemBits(g, i) != 0) return true;
  }
  return false;
}

bool PlaceSoleItem(GameState& g) {
  int cell = -1;
  for (int i = 0; i < kCells; i += 8) {
    const uint64_t items = ItemBits(g, i);
    if (items == 0) continue;
    if (cell >= 0 || (items & (items - 1)) != 0) return false;
    cell = i + std::countr_zero(items) / 8;
  }
  if (cell < 0) return false;
  PlaceItem(g, CellAt(cell));
  return true;
}

void DrawScene(DisplayUnit& unit, const SpriteBanks& banks, GameState& g,
               const CellOverlay* overlay) {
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
  SceneWalk walk{unit, banks, g, {}, overlay};
  ClassifyCellFaces(g, walk.sides);
  if (walk.sides.layered && NoCellShows(g) && !overlay) {
    // The traversal would enter every cell and draw only the ball.
    g.visitedCells.fill(1);
    if (BallShowsInRoom(g)) DrawBallSprite(unit, banks, g);
  } else {
    const CellCoord& s = g.ballDrawCell;
    constexpr CellBounds kWholeRoom = WholeRoom();
    TraverseCells(walk, s.x, s.y, s.z, kWholeRoom,
                  AxisInBounds(kWholeRoom, 0, s.x) | AxisInBounds(kWholeRoom, 1, s.y) |
                      AxisInBounds(kWholeRoom, 2, s.z));
  }
  if (g.openWallsTimer == 0) DrawWalls(unit, g, true);
  DrawBallOutsideRoom(unit, banks, g, true);
}

}  // namespace qrk
