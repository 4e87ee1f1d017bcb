#include "render/panel.h"

#include <algorithm>
#include <cstdlib>

#include "display/line_walk.h"
#include "display/sprites.h"
#include "render/faces.h"
#include "render/projection.h"

namespace qrk {

namespace {

constexpr float kMiniDistance = 2600.0f;
constexpr int16_t kBoxRow = 180;
constexpr int16_t kRotationBoxX[3] = {16, 48, 80};
constexpr int16_t kFirstPushBoxX = 144;
constexpr int16_t kPushBoxSpacing = 32;

// A box's face outlines; the reference points are the walls'.
constexpr std::array<std::array<int, 4>, 6> kMiniFaceCorners = {{
    {0, 3, 7, 4},  // -x
    {1, 5, 6, 2},  // +x
    {0, 1, 2, 3},  // -y
    {7, 6, 5, 4},  // +y
    {0, 4, 5, 1},  // -z
    {2, 6, 7, 3},  // +z
}};

struct ArrowPlace {
  int16_t x, y;
};
// Arrow k (rotation code k) is panel sprite k - 1.
constexpr std::array<ArrowPlace, 6> kArrows = {
    {{9, 170}, {8, 181}, {38, 172}, {49, 172}, {69, 170}, {75, 176}}};
constexpr int16_t kFigureX = 23, kFigureY = 140;
constexpr int16_t kLogoX = 270, kLogoY = 120;
constexpr uint8_t kLogoSprite = 20;

}  // namespace

MiniCorners ProjectMiniCube(const GameState& g) {
  MiniCorners mini{};
  for (int c = 0; c < 8; ++c) {
    const Vec3& p = g.roomCorners[c];
    mini[c] = {ProjectCoordinate(p.x, p.z, kMiniDistance, true, 0),
               ProjectCoordinate(p.y, p.z, kMiniDistance, false, 0)};
  }
  return mini;
}

bool MiniFaceTowardViewer(const GameState& g, uint8_t face, uint16_t n) {
  Vec3 q = g.lattice[n];
  q.z += kMiniDistance;
  return Vec3Dot(g.faceNormals[face], q) < 0.0f;
}

namespace {

// Calls edge(a, b) for the four edges, in drawing order, of each face of the
// box whose face test equals pass, a and b its ends relative to the centre.
template <typename Edge>
void ForEachPassEdge(const GameState& g, const MiniCorners& mini, bool pass, Edge edge) {
  for (Face f : kFaces) {
    if (MiniFaceTowardViewer(g, f, WallReferencePoint(f)) != pass) continue;
    const std::array<int, 4>& c = kMiniFaceCorners[f];
    for (int k = 0; k < 4; ++k) edge(mini[c[k]], mini[c[(k + 1) % 4]]);
  }
}

// Records each pixel of the lines walked once, in a square of offsets
// -kReach..kReach.
struct Tracer {
  static constexpr int kSide = 2 * MiniCubeStrokes::kReach + 1;
  MiniCubeStrokes& strokes;
  std::array<bool, kSide * kSide> seen{};
  void operator()(int x, int y) {
    bool& s = seen[(y + MiniCubeStrokes::kReach) * kSide + x + MiniCubeStrokes::kReach];
    if (s) return;
    s = true;
    const ScreenPoint p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    strokes.pageOffset[strokes.count] = y * kScreenWidth + x;
    strokes.at[strokes.count++] = p;
    strokes.low = {std::min(strokes.low.x, p.x), std::min(strokes.low.y, p.y)};
    strokes.high = {std::max(strokes.high.x, p.x), std::max(strokes.high.y, p.y)};
  }
};

}  // namespace

MiniCubeStrokes TraceMiniCube(const GameState& g, const MiniCorners& mini, bool pass) {
  MiniCubeStrokes strokes;
  strokes.count = 0;
  strokes.low = {0, 0};
  strokes.high = {0, 0};
  strokes.traced = std::all_of(mini.begin(), mini.end(), [](ScreenPoint p) {
    return std::abs(p.x) <= MiniCubeStrokes::kReach && std::abs(p.y) <= MiniCubeStrokes::kReach;
  });
  if (!strokes.traced) return strokes;
  // Every line lies between its ends, so within the square.
  Tracer trace{strokes};
  ForEachPassEdge(g, mini, pass, [&](ScreenPoint a, ScreenPoint b) {
    WalkLinePixels(a.x, a.y, b.x, b.y, [&](int x, int y) { trace(x, y); });
  });
  return strokes;
}

void DrawMiniCube(DisplayUnit& unit, const GameState& g, const MiniCorners& mini,
                  const MiniCubeStrokes& strokes, int16_t cx, int16_t cy, uint8_t i, bool isPush,
                  bool pass) {
  uint8_t colour = pass ? kMiniFrontColour : kMiniBackColour;
  if (isPush && (g.pushSet & (1 << i))) colour += kPushActiveBrighter;
  if (!strokes.traced) {
    ForEachPassEdge(g, mini, pass, [&](ScreenPoint a, ScreenPoint b) {
      DrawLine(unit, static_cast<int16_t>(a.x + cx), static_cast<int16_t>(a.y + cy),
               static_cast<int16_t>(b.x + cx), static_cast<int16_t>(b.y + cy), colour);
    });
  } else if (cx + strokes.low.x >= 0 && cx + strokes.high.x < kScreenWidth &&
             cy + strokes.low.y >= 0 && cy + strokes.high.y < kScreenHeight) {
    uint8_t* centre = unit.drawTarget + cy * kScreenWidth + cx;
    for (int n = 0; n < strokes.count; ++n) centre[strokes.pageOffset[n]] = colour;
  } else {
    for (int n = 0; n < strokes.count; ++n) {
      PutPixel(unit, static_cast<int16_t>(cx + strokes.at[n].x),
               static_cast<int16_t>(cy + strokes.at[n].y), colour);
    }
  }
  const Face pushed = static_cast<Face>(i);
  if (!isPush || MiniFaceTowardViewer(g, pushed, WallReferencePoint(pushed)) != pass) return;
  ScreenPoint q[4];
  for (int k = 0; k < 4; ++k) {
    const ScreenPoint m = mini[kMiniFaceCorners[pushed][k]];
    q[k] = {static_cast<int16_t>(m.x + cx), static_cast<int16_t>(m.y + cy)};
  }
  // FillQuad fills one orientation only; both orders fill the face
  // whichever way it is turned.
  FillQuad(unit, q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y, colour);
  FillQuad(unit, q[3].x, q[3].y, q[2].x, q[2].y, q[1].x, q[1].y, q[0].x, q[0].y, colour);
}

void DrawPanel(DisplayUnit& unit, const SpriteBanks& banks, const GameState& g) {
  const MiniCorners mini = ProjectMiniCube(g);
  const MiniCubeStrokes back = TraceMiniCube(g, mini, false), front = TraceMiniCube(g, mini, true);
  for (const int16_t cx : kRotationBoxX) {
    DrawMiniCube(unit, g, mini, back, cx, kBoxRow, 0, false, false);
    DrawMiniCube(unit, g, mini, front, cx, kBoxRow, 0, false, true);
  }
  for (uint8_t i = 0; i < 6; ++i) {
    const int16_t cx = static_cast<int16_t>(kFirstPushBoxX + kPushBoxSpacing * i);
    DrawMiniCube(unit, g, mini, back, cx, kBoxRow, i, true, false);
    DrawMiniCube(unit, g, mini, front, cx, kBoxRow, i, true, true);
  }
  DrawPanelSprite(unit, banks, kFigureX, kFigureY, g.figureFrame);
  DrawPanelSprite(unit, banks, kLogoX, kLogoY, kLogoSprite);
  for (uint8_t k = 1; k <= 6; ++k) {
    uint8_t tint = 0;
    if (g.hoverArrow == k) tint = kHoverTint;
    if (g.activeArrow == k || g.keyArrow == k) tint = kActiveTint;
    const ArrowPlace& a = kArrows[k - 1];
    DrawPanelSpriteTinted(unit, banks, a.x, a.y, static_cast<uint8_t>(k - 1), tint);
  }
}

}  // namespace qrk
