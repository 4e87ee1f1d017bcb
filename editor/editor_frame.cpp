#include "editor/editor_frame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "display/sprites.h"
#include "display/text.h"
#include "platform/video_adapter.h"
#include "render/labels.h"
#include "render/panel.h"
#include "render/room_view.h"
#include "render/scene.h"
#include "render/walls.h"

namespace qrk {

namespace {

constexpr int kGlyphWidth = 8;
constexpr int kLineHeight = 11;
constexpr size_t kLineCharacters = kScreenWidth / kGlyphWidth;
constexpr int16_t kStatusTop = 12;
constexpr int16_t kHeaderTop = 50;
constexpr int16_t kPromptTop = 86;
constexpr uint8_t kShadow = 0;
constexpr uint8_t kWhite = 255;
constexpr uint8_t kLight = 252;
constexpr uint8_t kWarning = 21 * 8 + 6;
constexpr float kGemRadius = 4.5f;

// The twelve edges of a cell's box as lattice offsets from its minimum
// corner, each with the two faces it borders.
struct CubeEdge {
  uint16_t from, to;
  uint8_t faces;
};
constexpr std::array<CubeEdge, 12> kCubeEdges = {{
    {LatticeIndex(0, 0, 0), LatticeIndex(1, 0, 0), FaceBit(kMinusY) | FaceBit(kMinusZ)},
    {LatticeIndex(0, 0, 1), LatticeIndex(1, 0, 1), FaceBit(kMinusY) | FaceBit(kPlusZ)},
    {LatticeIndex(0, 1, 0), LatticeIndex(1, 1, 0), FaceBit(kPlusY) | FaceBit(kMinusZ)},
    {LatticeIndex(0, 1, 1), LatticeIndex(1, 1, 1), FaceBit(kPlusY) | FaceBit(kPlusZ)},
    {LatticeIndex(0, 0, 0), LatticeIndex(0, 1, 0), FaceBit(kMinusX) | FaceBit(kMinusZ)},
    {LatticeIndex(1, 0, 0), LatticeIndex(1, 1, 0), FaceBit(kPlusX) | FaceBit(kMinusZ)},
    {LatticeIndex(1, 0, 1), LatticeIndex(1, 1, 1), FaceBit(kPlusX) | FaceBit(kPlusZ)},
    {LatticeIndex(0, 0, 1), LatticeIndex(0, 1, 1), FaceBit(kMinusX) | FaceBit(kPlusZ)},
    {LatticeIndex(0, 0, 0), LatticeIndex(0, 0, 1), FaceBit(kMinusX) | FaceBit(kMinusY)},
    {LatticeIndex(1, 0, 0), LatticeIndex(1, 0, 1), FaceBit(kPlusX) | FaceBit(kMinusY)},
    {LatticeIndex(0, 1, 0), LatticeIndex(0, 1, 1), FaceBit(kMinusX) | FaceBit(kPlusY)},
    {LatticeIndex(1, 1, 0), LatticeIndex(1, 1, 1), FaceBit(kPlusX) | FaceBit(kPlusY)},
}};

// n / d rounded to the nearest whole number, d above 0.
int RoundedDivide(int n, int d) {
  return n >= 0 ? (2 * n + d) / (2 * d) : -((d - 2 * n) / (2 * d));
}

// Every other pixel of the line from a to b.
void DrawDottedLine(DisplayUnit& unit, ScreenPoint a, ScreenPoint b, uint8_t colour) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int steps = std::max({std::abs(dx), std::abs(dy), 1});
  for (int i = 0; i <= steps; i += 2) {
    PutPixel(unit, static_cast<int16_t>(a.x + RoundedDivide(dx * i, steps)),
             static_cast<int16_t>(a.y + RoundedDivide(dy * i, steps)), colour);
  }
}

ScreenPoint CornerOf(const GameState& g, CellCoord c, uint16_t offset) {
  return g.latticeScreen[LatticeIndex(c.x, c.y, c.z) + offset];
}

// At the cursor cell's turn: the edges that only back faces meet before
// the cell's own block, the rest after it.
void DrawCursorEdges(void* context, DisplayUnit& unit, const GameState& g, uint8_t frontMask,
                     bool afterCell) {
  const CellCoord c = *static_cast<const CellCoord*>(context);
  for (const CubeEdge& e : kCubeEdges) {
    if (((e.faces & frontMask) != 0) != afterCell) continue;
    const ScreenPoint a = CornerOf(g, c, e.from), b = CornerOf(g, c, e.to);
    DrawLine(unit, a.x, a.y, b.x, b.y, kCursorColour);
  }
}

void DrawShadowedText(DisplayUnit& unit, int16_t x, int16_t y, std::string_view text,
                      uint8_t colour) {
  text = text.substr(0, std::min(text.size(), kLineCharacters - x / kGlyphWidth));
  DrawText8x11(unit, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), text, kShadow);
  DrawText8x11(unit, x, y, text, colour);
}

void FillRows(DisplayUnit& unit, int16_t top, int16_t rows, uint8_t colour) {
  for (int16_t y = top; y < top + rows; ++y) DrawLine(unit, 0, y, kScreenWidth - 1, y, colour);
}

void DrawEditorText(RoomEditor& editor, DisplayUnit& unit, const SpriteBanks& banks) {
  const std::array<std::string, 3> status = editor.StatusLines();
  const uint8_t colours[3] = {kWhite, kLight, status[2].starts_with("!") ? kWarning : kWhite};
  for (int i = 0; i < 3; ++i) {
    DrawShadowedText(unit, 0, static_cast<int16_t>(kStatusTop + i * kLineHeight), status[i],
                     colours[i]);
  }
  if (!editor.Tile()) {
    // The gem of the group shown, after the line that names it.
    GameState& g = editor.State();
    g.itemScreenRadius = kGemRadius;
    g.itemScreenX = static_cast<int16_t>(
        std::min(status[1].size(), kLineCharacters - 1) * kGlyphWidth + kGlyphWidth);
    g.itemScreenY = kStatusTop + kLineHeight + kLineHeight / 2 + 1;
    DrawItemSprite(unit, banks, g, editor.GemGroup());
  }
  const std::vector<std::string> header = editor.HeaderLines();
  for (size_t i = 0; i < header.size(); ++i) {
    DrawShadowedText(unit, 0, static_cast<int16_t>(kHeaderTop + i * kLineHeight), header[i],
                     kLight);
  }
  if (editor.HelpShown()) {
    static const std::vector<std::string> help = RoomEditor::HelpLines();
    const auto rows = static_cast<int16_t>(help.size() * kLineHeight + 4);
    const int16_t top = 23;  // below the first status line, above the panel's arrows
    FillRows(unit, top, rows, kShadow);
    for (size_t i = 0; i < help.size(); ++i) {
      DrawText8x11(unit, 0, static_cast<int16_t>(top + 2 + i * kLineHeight), help[i], kWhite);
    }
  }
  const std::string prompt = editor.PromptLine();
  if (!prompt.empty()) {
    FillRows(unit, kPromptTop, kLineHeight + 4, kShadow);
    std::string_view shown = prompt;
    // A long entry shows its end, where the typing is.
    if (shown.size() > kLineCharacters) shown.remove_prefix(shown.size() - kLineCharacters);
    DrawText8x11(unit, 0, kPromptTop + 2, shown, kWhite);
  }
}

}  // namespace

void ComposeEditorFrame(RoomEditor& editor, const FrameResources& frame) {
  DisplayUnit& unit = frame.unit;
  GameState& g = editor.State();
  SetDrawTarget(unit, frame.drawPage.data());
  std::copy_n(frame.backdropPage.data(), kPageBytes, frame.drawPage.data());

  CellCoord cursor = editor.Cursor();
  const CellOverlay overlay{cursor, &DrawCursorEdges, &cursor};
  DrawScene(unit, frame.banks, g, editor.Tile() ? nullptr : &overlay);
  if (const auto& tile = editor.Tile()) {
    const std::array<uint16_t, 4> p = TileLatticeCorners(tile->wall, tile->row, tile->column);
    for (int k = 0; k < 4; ++k) {
      const ScreenPoint a = g.latticeScreen[p[k]], b = g.latticeScreen[p[(k + 1) % 4]];
      DrawLine(unit, a.x, a.y, b.x, b.y, kCursorColour);
    }
  } else {
    for (const CubeEdge& e : kCubeEdges) {
      DrawDottedLine(unit, CornerOf(g, cursor, e.from), CornerOf(g, cursor, e.to), kCursorColour);
    }
  }
  DrawPanel(unit, frame.banks, g);
  DrawPanelLabels(unit);
  DrawRoomName(unit, g);
  DrawEditorText(editor, unit, frame.banks);
}

}  // namespace qrk
