#include "editor/picking.h"

#include <array>

#include "playtest/mouse_tick.h"
#include "render/cells.h"
#include "render/faces.h"
#include "render/projection.h"
#include "render/room_view.h"
#include "render/walls.h"
#include "sim/cell_codes.h"
#include "sim/wall_tiles.h"

namespace qrk {

namespace {

bool InScreenQuad(const GameState& g, const std::array<uint16_t, 4>& corners, int x, int y) {
  const ScreenPoint* p = g.latticeScreen.data();
  return PointInQuad(p[corners[0]], p[corners[1]], p[corners[2]], p[corners[3]],
                     static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// How far along the eye's ray through the pixel's centre the plane of face
// f through lattice point n lies, as the depth (view z) of the hit.
float DepthOnRay(const GameState& g, Face f, uint16_t n, int x, int y) {
  // The ray need not be exact: it only ranks faces that all contain the pixel.
  const float horizontalScale = kProjectionScale * static_cast<float>(kAspect);
  const Vec3 ray{(x + 0.5f - kScreenCentreX) / horizontalScale,
                 (y + 0.5f - kScreenCentreY) / kProjectionScale, 1.0f};
  return Vec3Dot(g.faceNormals[f], g.lattice[n]) / Vec3Dot(g.faceNormals[f], ray);
}

}  // namespace

Pick PickAt(const GameState& g, int x, int y) {
  Pick pick;
  float nearest = 0;
  for (int16_t cz = 0; cz < kRoomCells; ++cz) {
    for (int16_t cy = 0; cy < kRoomCells; ++cy) {
      for (int16_t cx = 0; cx < kRoomCells; ++cx) {
        const uint8_t code = g.cellCodes[CellIndex(cx, cy, cz)];
        if (!IsBlock(code) || !CellShows(g, code)) continue;
        const CellCoord c{cx, cy, cz};
        const uint16_t c0 = LatticeIndex(cx, cy, cz);
        for (Face f : kFaces) {
          const uint16_t n = IsPlusFace(f) ? c0 + kCellDiagonal : c0;
          if (!FaceTowardViewer(g, f, n) || !InScreenQuad(g, FaceLatticeCorners(c, f), x, y)) {
            continue;
          }
          const float depth = DepthOnRay(g, f, n, x, y);
          if (pick.kind == Pick::Kind::kNothing || depth < nearest) {
            pick = {Pick::Kind::kBlockFace, c, f};
            nearest = depth;
          }
        }
      }
    }
  }
  if (pick.kind != Pick::Kind::kNothing) return pick;
  for (Face w : kFaces) {
    if (FaceTowardViewer(g, w, WallReferencePoint(w))) continue;  // a near wall
    for (int row = 0; row < kRoomCells; ++row) {
      for (int column = 0; column < kRoomCells; ++column) {
        if (InScreenQuad(g, TileLatticeCorners(w, row, column), x, y)) {
          return {Pick::Kind::kWallTile, CellInFrontOfTile(w, row, column), w, row, column};
        }
      }
    }
  }
  return pick;
}

}  // namespace qrk
