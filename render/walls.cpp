#include "render/walls.h"

#include <algorithm>
#include <bit>

#include "render/faces.h"
#include "render/room_view.h"

namespace qrk {

namespace {

// Tile (i, j) of wall w as lattice indices: its corner Pa is origin +
// i * down + j * along; Pb lies one step down from Pa, Pd one step along,
// Pc both.
struct WallGrid {
  int origin, down, along;
};
constexpr std::array<WallGrid, 6> kWallGrids = {{
    {LatticeIndex(0, 0, 6), LatticeIndex(0, 1, 0), -LatticeIndex(0, 0, 1)},  // Pa (0, i, 6-j)
    {LatticeIndex(6, 0, 0), LatticeIndex(0, 1, 0), LatticeIndex(0, 0, 1)},   // Pa (6, i, j)
    {LatticeIndex(0, 0, 6), -LatticeIndex(0, 0, 1), LatticeIndex(1, 0, 0)},  // Pa (j, 0, 6-i)
    {LatticeIndex(0, 6, 0), LatticeIndex(0, 0, 1), LatticeIndex(1, 0, 0)},   // Pa (j, 6, i)
    {LatticeIndex(0, 0, 0), LatticeIndex(0, 1, 0), LatticeIndex(1, 0, 0)},   // Pa (j, i, 0)
    {LatticeIndex(6, 0, 6), LatticeIndex(0, 1, 0), -LatticeIndex(1, 0, 0)},  // Pa (6-j, i, 6)
}};

// The four tile edges, their ends as (down, along) steps from Pa, and the
// step to the neighbour tile across the edge; an edge without one is on the
// border.
struct TileEdge {
  int fromDown, fromAlong, toDown, toAlong;
  int di, dj;
};
constexpr std::array<TileEdge, 4> kTileEdges = {{
    {0, 0, 1, 0, 0, -1},  // Pa-Pb, border at j = 0
    {1, 1, 0, 1, 0, 1},   // Pc-Pd, border at j = 5
    {0, 0, 0, 1, -1, 0},  // Pa-Pd, border at i = 0
    {1, 0, 1, 1, 1, 0},   // Pb-Pc, border at i = 5
}};

// Bit e set for each edge of tile (i, j) that lies on the wall's border.
constexpr std::array<uint8_t, 36> BuildBorderEdges() {
  std::array<uint8_t, 36> edges{};
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      for (int e = 0; e < 4; ++e) {
        const int ni = i + kTileEdges[e].di, nj = j + kTileEdges[e].dj;
        if (ni < 0 || ni > 5 || nj < 0 || nj > 5) edges[i * 6 + j] |= 1 << e;
      }
    }
  }
  return edges;
}
constexpr std::array<uint8_t, 36> kBorderEdges = BuildBorderEdges();

using WallMarks = std::array<uint8_t, 36>;

// The lines of wall w from its tiles' marks, with closedWallsTimer as the
// game has it.
constexpr WallLines ListLines(int w, const WallMarks& marks, int32_t closedWallsTimer) {
  WallLines out{};
  const bool allClosed = closedWallsTimer > 0;
  const bool outlineOpenings = closedWallsTimer == 0;
  const WallGrid& grid = kWallGrids[w];
  int from[4] = {}, to[4] = {}, across[4] = {};
  for (int e = 0; e < 4; ++e) {
    const TileEdge& t = kTileEdges[e];
    from[e] = t.fromDown * grid.down + t.fromAlong * grid.along;
    to[e] = t.toDown * grid.down + t.toAlong * grid.along;
    across[e] = t.di * 6 + t.dj;
  }
  for (int t = 0; t < 36; ++t) {
    if (marks[t] != 0 && !allClosed) continue;
    const unsigned border = kBorderEdges[t];
    // Inside the wall only the edges toward an opening are drawn, and none
    // while every tile counts as closed.
    unsigned edges = border;
    if (outlineOpenings) {
      for (int e = 0; e < 4; ++e) {
        if (!(border >> e & 1) && marks[t + across[e]] == 1) edges |= 1u << e;
      }
    }
    const int pa = grid.origin + t / 6 * grid.down + t % 6 * grid.along;
    for (; edges != 0; edges &= edges - 1) {
      const int e = std::countr_zero(edges);
      out.lines[out.count++] = {static_cast<uint16_t>(pa + from[e]),
                                static_cast<uint16_t>(pa + to[e]),
                                (border >> e & 1) ? kWallBorderColour : kOpeningColour};
    }
  }
  return out;
}

// A wall without openings, or any wall while every tile counts as closed,
// shows its border alone: the same lines in every frame.
constexpr std::array<WallLines, kFaceCount> BuildBorders() {
  std::array<WallLines, kFaceCount> borders{};
  for (int w = 0; w < kFaceCount; ++w) borders[w] = ListLines(w, WallMarks{}, 0);
  return borders;
}
constexpr std::array<WallLines, kFaceCount> kBorders = BuildBorders();

WallMarks MarksOf(const GameState& g, int w) {
  WallMarks marks;
  std::copy_n(g.wallMarks.begin() + WallTileIndex(w, 0, 0), marks.size(), marks.begin());
  return marks;
}

bool BorderOnly(const GameState& g, const WallMarks& marks) {
  return g.closedWallsTimer > 0 ||
         std::all_of(marks.begin(), marks.end(), [](uint8_t m) { return m == 0; });
}

}  // namespace

std::array<uint16_t, 4> TileLatticeCorners(int wall, int row, int column) {
  const WallGrid& grid = kWallGrids[wall];
  const int pa = grid.origin + row * grid.down + column * grid.along;
  return {static_cast<uint16_t>(pa), static_cast<uint16_t>(pa + grid.down),
          static_cast<uint16_t>(pa + grid.down + grid.along),
          static_cast<uint16_t>(pa + grid.along)};
}

WallLines ListWallLines(const GameState& g, int w) {
  const WallMarks marks = MarksOf(g, w);
  return BorderOnly(g, marks) ? kBorders[w] : ListLines(w, marks, g.closedWallsTimer);
}

void DrawWall(DisplayUnit& unit, const GameState& g, int w) {
  auto draw = [&](const WallLines& wl) {
    for (int n = 0; n < wl.count; ++n) {
      const ScreenPoint a = g.latticeScreen[wl.lines[n].from];
      const ScreenPoint b = g.latticeScreen[wl.lines[n].to];
      DrawLine(unit, a.x, a.y, b.x, b.y, wl.lines[n].colour);
    }
  };
  const WallMarks marks = MarksOf(g, w);
  if (BorderOnly(g, marks)) {
    draw(kBorders[w]);
  } else {
    draw(ListLines(w, marks, g.closedWallsTimer));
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
