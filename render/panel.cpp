#include "render/panel.h"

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

void DrawMiniCube(DisplayUnit& unit, const GameState& g, const MiniCorners& mini, int16_t cx,
                  int16_t cy, uint8_t i, bool isPush, bool pass) {
  for (Face f : kFaces) {
    const bool toward = MiniFaceTowardViewer(g, f, WallReferencePoint(f));
    if (toward != pass) continue;
    uint8_t colour = toward ? kMiniFrontColour : kMiniBackColour;
    if (isPush && (g.pushSet & (1 << i))) colour += kPushActiveBrighter;
    ScreenPoint q[4];
    for (int k = 0; k < 4; ++k) {
      const ScreenPoint m = mini[kMiniFaceCorners[f][k]];
      q[k] = {static_cast<int16_t>(m.x + cx), static_cast<int16_t>(m.y + cy)};
    }
    for (int k = 0; k < 4; ++k) {
      DrawLine(unit, q[k].x, q[k].y, q[(k + 1) % 4].x, q[(k + 1) % 4].y, colour);
    }
    if (isPush && f == i) {
      // FillQuad fills one orientation only; both orders fill the face
      // whichever way it is turned.
      FillQuad(unit, q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y, colour);
      FillQuad(unit, q[3].x, q[3].y, q[2].x, q[2].y, q[1].x, q[1].y, q[0].x, q[0].y, colour);
    }
  }
}

void DrawPanel(DisplayUnit& unit, const SpriteBanks& banks, const GameState& g) {
  const MiniCorners mini = ProjectMiniCube(g);
  for (const int16_t cx : kRotationBoxX) {
    DrawMiniCube(unit, g, mini, cx, kBoxRow, 0, false, false);
    DrawMiniCube(unit, g, mini, cx, kBoxRow, 0, false, true);
  }
  for (uint8_t i = 0; i < 6; ++i) {
    const int16_t cx = static_cast<int16_t>(kFirstPushBoxX + kPushBoxSpacing * i);
    DrawMiniCube(unit, g, mini, cx, kBoxRow, i, true, false);
    DrawMiniCube(unit, g, mini, cx, kBoxRow, i, true, true);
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
