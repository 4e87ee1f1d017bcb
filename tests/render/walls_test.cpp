/*
 * Checks wall drawing at two levels: the line list that ListWallLines makes for one wall, compared
 * by colour count and by lattice points worked out separately, and the pixels that DrawWalls
 * leaves on the page in its back and front passes. The tests write wallMarks and the timers
 * straight into the fixture's g, so those that open tiles clear the marks first. Where the room is
 * turned, the step transform, the room view and the face normals are brought up to date in that
 * order before drawing.
 */
#include "render/walls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "math3d/mat4.h"
#include "render/faces.h"
#include "render/room_view.h"
#include "render/scene.h"
#include "tests/render/render_fixture.h"

namespace qrk {
namespace {

using Walls = test::RenderTest;

std::map<uint8_t, int> CountByColour(const WallLines& wl) {
  std::map<uint8_t, int> counts;
  for (int n = 0; n < wl.count; ++n) ++counts[wl.lines[n].colour];
  return counts;
}

// Row i and column j run from 0 to 5. The mark alone does not decide what is drawn: while
// closedWallsTimer runs, a marked tile is still listed as closed.
void Open(GameState& g, int w, int i, int j) { g.wallMarks[WallTileIndex(w, i, j)] = 1; }

TEST_F(Walls, LineCounts) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> openings;
    int32_t closedTimer;
    int border, inner;
  };
  std::vector<std::pair<int, int>> every;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) every.push_back({i, j});
  // A closed wall has 4 sides of 6 tile edges, 24 in all. An opening turns its edges inside the
  // wall into inner lines and removes those on the border, so a corner tile gives 24 - 2 = 22 and
  // 2. An edge between two openings vanishes: two side by side have 8 edges, less the shared one
  // counted twice, 6. With every tile open nothing is left.
  const Case cases[] = {
      {"closed wall", {}, 0, 24, 0},
      {"opening in the middle", {{2, 3}}, 0, 24, 4},
      {"opening in a corner", {{0, 0}}, 0, 22, 2},
      {"two openings side by side", {{2, 2}, {2, 3}}, 0, 24, 6},
      {"all openings", every, 0, 0, 0},
      {"openings while walls are closed", {{2, 3}, {0, 0}}, 50, 24, 0},
  };
  for (int w = 0; w < 6; ++w) {
    for (const Case& c : cases) {
      g.wallMarks.fill(0);
      g.closedWallsTimer = c.closedTimer;
      for (auto [i, j] : c.openings) Open(g, w, i, j);
      const WallLines wl = ListWallLines(g, w);
      const auto counts = CountByColour(wl);
      EXPECT_EQ(wl.count, c.border + c.inner) << c.what << ", wall " << w;
      // A colour without lines has no entry in the map and at() would throw, as for both colours
      // when all tiles are open.
      EXPECT_EQ(counts.count(55) ? counts.at(55) : 0, c.border) << c.what << ", wall " << w;
      EXPECT_EQ(counts.count(51) ? counts.at(51) : 0, c.inner) << c.what << ", wall " << w;
    }
  }
}

// The corners of the face of cell (x, y, z) on wall w, as lattice indices.
std::set<uint16_t> CellFaceOnWall(int w, int x, int y, int z) {
  // Wall w lies across axis w / 2, at lattice 0 when w is even and 6 when odd; a and b step along
  // the other two axes. Cell (1, 2, 4) on wall 3 gives y = 6 with x 1 or 2 and z 4 or 5.
  std::set<uint16_t> corners;
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      int p[3] = {x, y, z};
      const int axis = w / 2;
      p[axis] = (w & 1) ? 6 : 0;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      p[u] += a;
      p[v] += b;
      corners.insert(LatticeIndex(p[0], p[1], p[2]));
    }
  }
  return corners;
}

TEST_F(Walls, AnOpeningIsOutlinedAtTheCellItLetsOut) {
  // The tile in front of a cell, by wall: the same mapping the ball uses.
  const int x = 1, y = 2, z = 4;
  // For this cell the tiles are (2, 1) on wall 0 and (2, 4) on wall 5. All six keep row and column
  // within 1 to 4, off the border, so all four sides come in the opening colour and their ends
  // give the whole face.
  const std::pair<int, int> tiles[6] = {{y, 5 - z}, {y, z}, {5 - z, x}, {z, x}, {y, x}, {y, 5 - x}};
  for (int w = 0; w < 6; ++w) {
    g.wallMarks.fill(0);
    Open(g, w, tiles[w].first, tiles[w].second);
    const WallLines wl = ListWallLines(g, w);
    std::set<uint16_t> ends;
    for (int n = 0; n < wl.count; ++n) {
      if (wl.lines[n].colour != kOpeningColour) continue;
      ends.insert(wl.lines[n].from);
      ends.insert(wl.lines[n].to);
    }
    EXPECT_EQ(ends, CellFaceOnWall(w, x, y, z)) << "wall " << w;
  }
}

TEST_F(Walls, BorderRunsAroundTheWallsOwnSide) {
  for (int w = 0; w < 6; ++w) {
    const WallLines wl = ListWallLines(g, w);
    for (int n = 0; n < wl.count; ++n) {
      for (uint16_t p : {wl.lines[n].from, wl.lines[n].to}) {
        // Undoes the lattice index x + 7y + 49z, with 7 points an axis: 300 is (6, 0, 6). This
        // must change along with LatticeIndex.
        const int c[3] = {p % 7, p / 7 % 7, p / 49};
        const int axis = w / 2;
        EXPECT_EQ(c[axis], (w & 1) ? 6 : 0) << "wall " << w;
        const int u = c[(axis + 1) % 3], v = c[(axis + 2) % 3];
        EXPECT_TRUE(u == 0 || u == 6 || v == 0 || v == 6) << "wall " << w << " point " << p;
      }
    }
  }
}

TEST_F(Walls, FrontAndBackWallsOnThePage) {
  ComputeFaceNormals(g);
  DrawWalls(unit_, g, true);
  // Only the -z wall is in front: its outline is the square between the
  // projections of corners 0 and 5.
  const ScreenPoint a = g.cornerScreen[0], b = g.cornerScreen[5];
  for (const auto& [x, y] : Changed()) {
    EXPECT_TRUE(x >= a.x && x <= b.x && y >= a.y && y <= b.y);
    EXPECT_TRUE(x == a.x || x == b.x || y == a.y || y == b.y) << x << "," << y;
    EXPECT_EQ(At(x, y), kWallBorderColour);
  }
  // Each side adds its length without its last corner, so no corner counts twice: a square 10
  // steps wide has 40 pixels. With the checks above, this proves the outline has no gaps.
  EXPECT_EQ(Changed().size(), 2u * (b.x - a.x) + 2u * (b.y - a.y));
  Clear();
  DrawWalls(unit_, g, false);
  // The five back walls: the far wall's square and the four side walls.
  EXPECT_EQ(At(g.cornerScreen[6].x, g.cornerScreen[6].y), kWallBorderColour);
  EXPECT_EQ(At(160, 93), kBackground);
}

TEST_F(Walls, BothPassesSetThePixelsOfEveryWallsLines) {
  // Back walls, something between, front walls: the page every wall's own
  // lines give, in that order, whatever lines the walls leave to each other.
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> openings;  // wall, row, column
    int32_t closedTimer;
  };
  const Case cases[] = {
      {"closed walls", {}, 0},
      {"openings on the room's edges", {{0, 0, 0}, {3, 5, 2}, {4, 0, 5}, {5, 2, 0}, {1, 5, 5}}, 0},
      {"openings while walls are closed", {{0, 0, 0}, {2, 3, 3}}, 40},
  };
  // The reference draws each wall's full list, even edges that neighbouring walls share. DrawWalls
  // may leave out such repeats as long as the page comes out the same.
  auto paint = [&](bool side) {
    for (Face w : kFaces) {
      if (FaceTowardViewer(g, w, WallReferencePoint(w)) != side) continue;
      const WallLines wl = ListWallLines(g, w);
      for (int n = 0; n < wl.count; ++n) {
        const ScreenPoint a = g.latticeScreen[wl.lines[n].from];
        const ScreenPoint b = g.latticeScreen[wl.lines[n].to];
        DrawLine(unit_, a.x, a.y, b.x, b.y, wl.lines[n].colour);
      }
    }
  };
  // Covers part of the back walls' lines, so a line drawn in the wrong pass shows up as a
  // difference.
  auto between = [&] { FillQuad(unit_, 100, 40, 60, 120, 200, 150, 250, 50, 7); };
  for (const Case& c : cases) {
    g.wallMarks.fill(0);
    g.closedWallsTimer = c.closedTimer;
    for (auto [w, i, j] : c.openings) Open(g, w, i, j);
    for (int turn = 0; turn < 12; ++turn) {
      Mat4RotY(g.stepRotation, 0.37f);
      if (turn % 3 == 0) Mat4RotX(g.stepRotation, 0.41f);
      BuildStepTransform(g);
      UpdateRoomView(g);
      ComputeFaceNormals(g);
      Clear();
      paint(false);
      between();
      paint(true);
      // A copy is needed because the second drawing goes onto the same page.
      const std::vector<uint8_t> expected(page(), page() + kPageBytes);
      Clear();
      DrawWalls(unit_, g, false);
      between();
      DrawWalls(unit_, g, true);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), page()))
          << c.what << ", turn " << turn;
    }
  }
}

TEST_F(Walls, NoWallWhileWallsAreOpen) {
  g.openWallsTimer = 10;
  DrawScene(unit_, banks, g);
  // Looks at the whole scene, so this holds only while nothing else in it uses the two wall
  // colours.
  for (const auto& [x, y] : Changed()) {
    EXPECT_NE(At(x, y), kWallBorderColour);
    EXPECT_NE(At(x, y), kOpeningColour);
  }
}

}  // namespace
}  // namespace qrk
