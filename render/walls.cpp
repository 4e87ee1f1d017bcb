#include "render/walls.h"

#include "render/faces.h"
#include "render/room_view.h"

namespace qrk {

namespace {

struct LatticeCoord {
  int x, y, z;
};

// Corners Pa, Pb, Pc, Pd of tile (i, j) of wall w.
std::array<LatticeCoord, 4> TileCorners(int w, int i, int j) {
  switch (w) {
    case 0:
      return {{{0, i, 6 - j}, {0, i + 1, 6 - j}, {0, i + 1, 5 - j}, {0, i, 5 - j}}};
    case 1:
      return {{{6, i, j}, {6, i + 1, j}, {6, i + 1, j + 1}, {6, i, j + 1}}};
    case 2:
      return {{{j, 0, 6 - i}, {j, 0, 5 - i}, {j + 1, 0, 5 - i}, {j + 1, 0, 6 - i}}};
    case 3:
      return {{{j, 6, i}, {j, 6, i + 1}, {j + 1, 6, i + 1}, {j + 1, 6, i}}};
    case 4:
      return {{{j, i, 0}, {j, i + 1, 0}, {j + 1, i + 1, 0}, {j + 1, i, 0}}};
    default:
      return {{{6 - j, i, 6}, {6 - j, i + 1, 6}, {5 - j, i + 1, 6}, {5 - j, i, 6}}};
  }
}

// The four tile edges: corner indices into Pa..Pd, and the step to the
// neighbour tile across the edge; an edge without one is on the border.
struct TileEdge {
  int from, to;
  int di, dj;
};
constexpr std::array<TileEdge, 4> kTileEdges = {{
    {0, 1, 0, -1},  // Pa-Pb, border at j = 0
    {2, 3, 0, 1},   // Pc-Pd, border at j = 5
    {0, 3, -1, 0},  // Pa-Pd, border at i = 0
    {1, 2, 1, 0},   // Pb-Pc, border at i = 5
}};

}  // namespace

WallLines ListWallLines(const GameState& g, int w) {
  WallLines out{};
  const bool allClosed = g.closedWallsTimer > 0;
  auto isOpening = [&](int i, int j) { return g.wallMarks[WallTileIndex(w, i, j)] != 0; };
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      if (isOpening(i, j) && !allClosed) continue;
      const std::array<LatticeCoord, 4> p = TileCorners(w, i, j);
      for (const TileEdge& e : kTileEdges) {
        const int ni = i + e.di, nj = j + e.dj;
        const bool onBorder = ni < 0 || ni > 5 || nj < 0 || nj > 5;
        // Inside the wall only the edges toward an opening are drawn, and
        // none while every tile counts as closed.
        if (!onBorder && !(g.wallMarks[WallTileIndex(w, ni, nj)] == 1 && g.closedWallsTimer == 0)) {
          continue;
        }
        const LatticeCoord a = p[e.from], b = p[e.to];
        out.lines[out.count++] = {LatticeIndex(a.x, a.y, a.z), LatticeIndex(b.x, b.y, b.z),
                                  onBorder ? kWallBorderColour : kOpeningColour};
      }
    }
  }
  return out;
}

void DrawWall(DisplayUnit& unit, const GameState& g, int w) {
  const WallLines wl = ListWallLines(g, w);
  for (int n = 0; n < wl.count; ++n) {
    const ScreenPoint a = g.latticeScreen[wl.lines[n].from];
    const ScreenPoint b = g.latticeScreen[wl.lines[n].to];
    DrawLine(unit, a.x, a.y, b.x, b.y, wl.lines[n].colour);
  }
}

void DrawWalls(DisplayUnit& unit, const GameState& g, bool side) {
  for (Face w : kFaces) {
    if (FaceTowardViewer(g, w, WallReferencePoint(w)) == side) {
      DrawWall(unit, g, w);
    }
  }
}

}  // namespace qrk
