// The emblem beside the push boxes: the game in one picture, the red ball
// floating inside a glass cube.
#include "tools/spritegen/art.h"

namespace qrk::art {
namespace {

struct Corner {
  int x, y;
};

// The cube seen from the front, a little from above and from the right:
// the front face and the back face, shifted up and to the right.
constexpr Corner kFront[4] = {{3, 9}, {24, 9}, {24, 26}, {3, 26}};  // tl, tr, br, bl
constexpr Corner kBack[4] = {{13, 1}, {34, 1}, {34, 18}, {13, 18}};

constexpr uint8_t kHiddenEdge = 233, kBackEdge = 227, kFrontEdge = 231;
constexpr uint8_t kShadow = 232, kShadowCore = 233, kGlint = 8;

void Edge(Canvas& c, Corner a, Corner b, uint8_t colour) { Line(c, a.x, a.y, b.x, b.y, colour); }

}  // namespace

Canvas DrawEmblem() {
  Canvas c(kPanelSpriteSizes[20].width, kPanelSpriteSizes[20].height);
  // The three edges behind, dim: at the back's lower left corner.
  Edge(c, kBack[3], kBack[0], kHiddenEdge);
  Edge(c, kBack[3], kBack[2], kHiddenEdge);
  Edge(c, kBack[3], kFront[3], kHiddenEdge);
  // The ball's shadow on the cube's floor, between the front and back
  // bottom edges.
  Paint(c, 14, 21, {"..sssssss..", "sssSSSSSsss", "..sssssss.."},
        {{'s', kShadow}, {'S', kShadowCore}});
  // The ball in the middle of the cube.
  Stamp(c, DrawBall(15, 13), 11, 7);
  // The edges in sight: the back's top and right, the four joining edges
  // but the hidden one, then the front face over everything.
  Edge(c, kBack[0], kBack[1], kBackEdge);
  Edge(c, kBack[1], kBack[2], kBackEdge);
  for (int i = 0; i < 3; ++i) Edge(c, kFront[i], kBack[i], kBackEdge);
  for (int i = 0; i < 4; ++i) Edge(c, kFront[i], kFront[(i + 1) % 4], kFrontEdge);
  // The corners nearest the eye catch the light.
  for (const Corner k : {kFront[0], kFront[1], kBack[1]}) c.Set(k.x, k.y, kGlint);
  // A glint on the glass across the front face's upper left.
  Line(c, 5, 13, 8, 11, kGlint);
  c.Set(6, 15, kGlint);
  return c;
}

}  // namespace qrk::art
