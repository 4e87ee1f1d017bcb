#include "render/walls.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// A wall's border lines numbered in tile order, each tile's in edge order:
// kBorderLineNumber[t][e] for the edge e of tile t on the border.
constexpr int kBorderLines = 24;
constexpr std::array<std::array<uint8_t, 4>, 36> BuildBorderLineNumbers() {
  std::array<std::array<uint8_t, 4>, 36> numbers{};
  uint8_t next = 0;
  for (int t = 0; t < 36; ++t) {
    for (int e = 0; e < 4; ++e) {
      if (kBorderEdges[t] >> e & 1) numbers[t][e] = next++;
    }
  }
  return numbers;
}
constexpr auto kBorderLineNumber = BuildBorderLineNumbers();
// The tile of each border line.
constexpr std::array<uint8_t, kBorderLines> BuildBorderLineTiles() {
  std::array<uint8_t, kBorderLines> tiles{};
  for (int t = 0; t < 36; ++t) {
    for (int e = 0; e < 4; ++e) {
      if (kBorderEdges[t] >> e & 1) tiles[kBorderLineNumber[t][e]] = static_cast<uint8_t>(t);
    }
  }
  return tiles;
}
constexpr auto kBorderLineTile = BuildBorderLineTiles();

using WallMarks = std::array<uint8_t, 36>;

// Calls line(WallLine) for each line of wall w from its tiles' marks, with
// closedWallsTimer as the game has it, but for the border lines whose
// numbers are bits of skip.
template <typename Line>
constexpr void ForEachLine(int w, const WallMarks& marks, int32_t closedWallsTimer, uint32_t skip,
                           Line line) {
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
      const bool onBorder = border >> e & 1;
      if (onBorder && (skip >> kBorderLineNumber[t][e] & 1)) continue;
      line(WallLine{static_cast<uint16_t>(pa + from[e]), static_cast<uint16_t>(pa + to[e]),
                    onBorder ? kWallBorderColour : kOpeningColour});
    }
  }
}

constexpr WallLines ListLines(int w, const WallMarks& marks, int32_t closedWallsTimer) {
  WallLines out{};
  ForEachLine(w, marks, closedWallsTimer, 0,
              [&](const WallLine& l) { out.lines[out.count++] = l; });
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
  if (g.closedWallsTimer > 0) return true;
  // Four bytes overlap: 36 of them, eight at a time.
  uint64_t any = 0;
  for (size_t i : {0, 8, 16, 24, 28}) {
    uint64_t eight;
    std::memcpy(&eight, marks.data() + i, sizeof eight);
    any |= eight;
  }
  return any == 0;
}

// Each border line lies on an edge of the room, which one other wall's
// border covers with the same line: kBorderPartners[w][n] is that wall and
// the number of its line, for border line n of wall w.
struct BorderLine {
  uint8_t wall, number;
};
// The other walls' border lines that are the same line as line n of wall w.
template <typename Found>
constexpr void ForEachPartner(int w, int n, Found found) {
  const WallLine& a = kBorders[w].lines[n];
  for (int v = 0; v < kFaceCount; ++v) {
    for (int m = 0; m < kBorderLines && v != w; ++m) {
      const WallLine& b = kBorders[v].lines[m];
      if ((a.from == b.from && a.to == b.to) || (a.from == b.to && a.to == b.from)) found(v, m);
    }
  }
}
constexpr std::array<std::array<BorderLine, kBorderLines>, kFaceCount> BuildBorderPartners() {
  std::array<std::array<BorderLine, kBorderLines>, kFaceCount> partners{};
  for (int w = 0; w < kFaceCount; ++w) {
    for (int n = 0; n < kBorderLines; ++n) {
      ForEachPartner(w, n, [&](int v, int m) {
        partners[w][n] = {static_cast<uint8_t>(v), static_cast<uint8_t>(m)};
      });
    }
  }
  return partners;
}
constexpr bool EveryBorderLineHasOnePartner() {
  for (int w = 0; w < kFaceCount; ++w) {
    for (int n = 0; n < kBorderLines; ++n) {
      int found = 0;
      ForEachPartner(w, n, [&](int, int) { ++found; });
      if (found != 1) return false;
    }
  }
  return true;
}
static_assert(EveryBorderLineHasOnePartner());
constexpr auto kBorderPartners = BuildBorderPartners();

constexpr uint32_t kWholeBorder = (uint32_t{1} << kBorderLines) - 1;

// Bit n for each border line n of a wall with openings that it draws: those
// of its closed tiles.
uint32_t BorderLinesDrawn(const WallMarks& marks) {
  uint32_t drawn = 0;
  for (int n = 0; n < kBorderLines; ++n) drawn |= uint32_t{marks[kBorderLineTile[n]] == 0} << n;
  return drawn;
}

// Whether wall a is drawn after wall b: the back walls, then the front
// walls, each in wall order; front has bit w for each front wall.
bool DrawnAfter(uint8_t front, int a, int b) {
  const int sideA = front >> a & 1, sideB = front >> b & 1;
  return sideA != sideB ? sideA > sideB : a > b;
}

void DrawWallLine(DisplayUnit& unit, const GameState& g, const WallLine& line) {
  const ScreenPoint a = g.latticeScreen[line.from], b = g.latticeScreen[line.to];
  DrawLine(unit, a.x, a.y, b.x, b.y, line.colour);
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

void DrawWalls(DisplayUnit& unit, const GameState& g, bool side) {
  std::array<WallMarks, kFaceCount> marks;
  std::array<uint32_t, kFaceCount> drawn;
  uint8_t front = 0, borderOnly = 0;
  for (Face w : kFaces) {
    marks[w] = MarksOf(g, w);
    if (BorderOnly(g, marks[w])) borderOnly |= FaceBit(w);
    drawn[w] = (borderOnly >> w & 1) ? kWholeBorder : BorderLinesDrawn(marks[w]);
    if (FaceTowardViewer(g, w, WallReferencePoint(w))) front |= FaceBit(w);
  }
  for (Face w : kFaces) {
    if (((front >> w) & 1) != side) continue;
    // A line of the room's edge that the other wall there draws again later,
    // in this pass or the front walls', ends with the same pixels in the same
    // colour whatever is drawn between: it is left to that wall.
    uint32_t skip = 0;
    for (int n = 0; n < kBorderLines; ++n) {
      const BorderLine& p = kBorderPartners[w][n];
      if ((drawn[p.wall] >> p.number & 1) && DrawnAfter(front, p.wall, w)) skip |= uint32_t{1} << n;
    }
    auto draw = [&](const WallLine& line) { DrawWallLine(unit, g, line); };
    if (borderOnly >> w & 1) {
      for (uint32_t lines = kWholeBorder & ~skip; lines != 0; lines &= lines - 1) {
        draw(kBorders[w].lines[std::countr_zero(lines)]);
      }
    } else {
      ForEachLine(w, marks[w], g.closedWallsTimer, skip, draw);
    }
  }
}

}  // namespace qrk
