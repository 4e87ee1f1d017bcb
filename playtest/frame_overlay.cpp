#include "playtest/frame_overlay.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "display/text.h"
#include "display/vga.h"
#include "render/projection.h"
#include "render/room_view.h"

namespace qrk {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kLineHeight = 11;
constexpr size_t kLineCharacters = kScreenWidth / kGlyphWidth;
constexpr uint8_t kBand = 0;
constexpr uint8_t kWhite = 255;
constexpr uint8_t kBehindColour = 252;        // light grey
constexpr uint8_t kAheadColour = 21 * 8 + 7;  // the brightest yellow
constexpr uint8_t kHitColour = 26 * 8 + 7;    // the brightest green
// A dot is drawn where the way has gone so far from the last one drawn.
constexpr int kDotSpacing = 4;

DisplayUnit UnitOn(VideoAdapter& page) {
  DisplayUnit unit{};
  unit.drawTarget = page.memory.data();
  return unit;
}

ScreenPoint OnScreen(const GameState& g, const Vec3& roomPoint) {
  Vec3 view;
  Vec3Combine(view, roomPoint, g.roomAxisX, g.roomAxisY, g.roomAxisZ);
  Vec3AddTo(view, g.roomCentre);
  return ProjectPoint(view);
}

// A dot of two by two pixels, so that it reads over the room's colours.
void Dot(DisplayUnit& unit, ScreenPoint p, uint8_t colour) {
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx)
      PutPixel(unit, static_cast<int16_t>(p.x + dx), static_cast<int16_t>(p.y + dy), colour);
}

// The cell's twelve edges, from the lattice's screen points.
void MarkCell(DisplayUnit& unit, const GameState& g, CellCoord c, uint8_t colour) {
  if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= 6 || c.y >= 6 || c.z >= 6) return;
  const auto corner = [&](int i, int j, int k) {
    return g.latticeScreen[LatticeIndex(c.x + i, c.y + j, c.z + k)];
  };
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      const std::array<std::pair<ScreenPoint, ScreenPoint>, 3> edges = {{
          {corner(0, a, b), corner(1, a, b)},
          {corner(a, 0, b), corner(a, 1, b)},
          {corner(a, b, 0), corner(a, b, 1)},
      }};
      for (const auto& [p, q] : edges) DrawLine(unit, p.x, p.y, q.x, q.y, colour);
    }
  }
}

}  // namespace

void DrawTopLines(VideoAdapter& page, const std::vector<std::string>& lines) {
  DisplayUnit unit = UnitOn(page);
  const int rows = static_cast<int>(lines.size()) * kLineHeight + 2;
  std::fill_n(page.memory.begin(), std::min(rows, kScreenHeight) * kScreenWidth, kBand);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text =
        std::string_view(lines[i]).substr(0, std::min(lines[i].size(), kLineCharacters));
    DrawText8x11Centred(unit, static_cast<int16_t>(1 + i * kLineHeight), text, kWhite);
  }
}

void DrawBallPath(VideoAdapter& page, const GameState& g, const BallPath& path) {
  DisplayUnit unit = UnitOn(page);
  if (path.nextHit) MarkCell(unit, g, *path.nextHit, kHitColour);
  for (const auto& [way, colour] :
       {std::pair{&path.behind, kBehindColour}, std::pair{&path.ahead, kAheadColour}}) {
    std::optional<ScreenPoint> last;
    for (const Vec3& p : *way) {
      const ScreenPoint s = OnScreen(g, p);
      if (last && std::abs(s.x - last->x) < kDotSpacing && std::abs(s.y - last->y) < kDotSpacing) {
        continue;
      }
      Dot(unit, s, colour);
      last = s;
    }
  }
}

}  // namespace qrk
