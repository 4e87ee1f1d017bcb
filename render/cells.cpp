#include "render/cells.h"

#include <array>
#include <bit>

#include "display/sprites.h"
#include "render/projection.h"
#include "render/room_view.h"
#include "sim/cell_codes.h"

namespace qrk {

namespace {

// Corners of the cell's faces in fill order, counter-clockwise on the screen
// when the face is turned toward the eye. Corner c of a cell is the lattice
// point at its minimum corner plus kCornerOffset[c].
constexpr std::array<uint16_t, 8> kCornerOffset = {
    LatticeIndex(0, 0, 0), LatticeIndex(1, 0, 0), LatticeIndex(1, 0, 1), LatticeIndex(0, 0, 1),
    LatticeIndex(0, 1, 0), LatticeIndex(1, 1, 0), LatticeIndex(1, 1, 1), LatticeIndex(0, 1, 1)};
// Rows are indexed by Face, so they must follow its numbering. The -x row, for instance, holds the
// four corners whose x offset is 0.
constexpr std::array<std::array<int, 4>, kFaceCount> kFaceCorners = {{
    {0, 3, 7, 4},  // -x
    {1, 5, 6, 2},  // +x
    {0, 1, 2, 3},  // -y
    {4, 7, 6, 5},  // +y
    {0, 4, 5, 1},  // -z
    {3, 2, 6, 7},  // +z
}};

// A blinking block shows while tickCount mod 20 is below 10.
bool BlinkingBlockShows(const GameState& g) { return g.tickCount % 20 < 10; }

// A block that hides the faces of its neighbours toward it.
bool IsOpaqueCell(const GameState& g, int cell) {
  const uint8_t code = g.cellCodes[cell];
  if (!IsBlock(code)) return false;
  const int kind = Kind(code);
  // A hidden block does not count as opaque even while it is revealed, so its neighbours keep
  // their faces toward it; a blinking one counts only while it shows.
  return kind != kHiddenKind && !(kind == kBlinkingKind && !BlinkingBlockShows(g));
}

}  // namespace

std::array<uint16_t, 4> FaceLatticeCorners(CellCoord c, Face f) {
  const uint16_t base = LatticeIndex(c.x, c.y, c.z);
  std::array<uint16_t, 4> corners{};
  for (int k = 0; k < 4; ++k) corners[k] = base + kCornerOffset[kFaceCorners[f][k]];
  return corners;
}

// Moves one cell along each axis whose face bit is set: from 2 0 5, the faces +x and -z lead to 3
// 0 4. The result is not clamped, so from x = 5 the face +x gives 6, outside the room.
CellCoord CellAcross(CellCoord c, uint8_t faces) {
  int16_t d[3] = {0, 0, 0};
  for (Face f : kFaces) {
    if (faces & FaceBit(f)) d[FaceAxis(f)] = IsPlusFace(f) ? 1 : -1;
  }
  return {static_cast<int16_t>(c.x + d[0]), static_cast<int16_t>(c.y + d[1]),
          static_cast<int16_t>(c.z + d[2])};
}

bool CellShows(const GameState& g, uint8_t code) {
  if (IsEmpty(code)) return false;
  if (IsItem(code)) return true;
  switch (Kind(code)) {
    case 0:
      return false;
    case kHiddenKind:
      return g.revealTimer > 0;
    case kBlinkingKind:
      return BlinkingBlockShows(g);
    default:
      return true;
  }
}

void DrawCell(DisplayUnit& unit, const SpriteBanks& banks, GameState& g, CellCoord c,
              uint8_t frontMask) {
  const uint8_t code = g.cellCodes[CellIndex(c.x, c.y, c.z)];
  if (!CellShows(g, code)) return;
  if (IsItem(code)) {
    DrawItem(unit, banks, g, c);
  } else {
    DrawBlockFaces(unit, g, c, frontMask);
  }
}

void DrawBlockFaces(DisplayUnit& unit, const GameState& g, CellCoord c, uint8_t frontMask) {
  const int cell = CellIndex(c.x, c.y, c.z);
  // Points at the cell's minimum corner, so that the corner offsets can index from it directly.
  const ScreenPoint* corners = g.latticeScreen.data() + LatticeIndex(c.x, c.y, c.z);
  const uint8_t group = g.cellGroups[cell];
  const int16_t at[3] = {c.x, c.y, c.z};
  // Takes the set bits from the lowest up, clearing one each round: mask 010010 in binary gives
  // face 1, then face 4.
  for (uint8_t faces = frontMask; faces != 0; faces &= faces - 1) {
    const Face f = static_cast<Face>(std::countr_zero(faces));
    const int16_t i = at[FaceAxis(f)];
    const bool onBoundary = IsPlusFace(f) ? i == kRoomCells - 1 : i == 0;
    // The boundary test has to come first: past the room's edge the step would reach a cell of
    // another row or leave the grid. A face on the boundary has no neighbour to hide it and is
    // drawn.
    if (!onBoundary && IsOpaqueCell(g, cell + kCellStep[f])) continue;
    const std::array<int, 4>& k = kFaceCorners[f];
    const ScreenPoint a = corners[kCornerOffset[k[0]]], b = corners[kCornerOffset[k[1]]],
                      q = corners[kCornerOffset[k[2]]], d = corners[kCornerOffset[k[3]]];
    FillQuad(unit, a.x, a.y, b.x, b.y, q.x, q.y, d.x, d.y,
             static_cast<uint8_t>(g.faceShade[f] + group));
  }
}

void PlaceItem(GameState& g, CellCoord c) {
  const uint16_t m = LatticeIndex(c.x, c.y, c.z);
  const Vec3& lo = g.lattice[m];
  const Vec3& hi = g.lattice[m + kCellDiagonal];
  const Vec3 centre{(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, (lo.z + hi.z) / 2.0f};
  g.itemScreenRadius = 2160.0f / centre.z;
  const ScreenPoint s = ProjectPoint(centre);
  g.itemScreenX = s.x;
  g.itemScreenY = s.y;
}

void DrawItem(DisplayUnit& unit, const SpriteBanks& banks, GameState& g, CellCoord c) {
  PlaceItem(g, c);
  DrawItemSprite(unit, banks, g, g.cellGroups[CellIndex(c.x, c.y, c.z)]);
}

}  // namespace qrk
