#include "editor/editor_frame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "display/palette.h"
#include "display/sprites.h"
#include "display/text.h"
#include "editor/picking.h"
#include "editor/text_lines.h"
#include "platform/video_adapter.h"
#include "playtest/frame_overlay.h"
#include "render/labels.h"
#include "render/panel.h"
#include "render/room_view.h"
#include "render/scene.h"
#include "render/walls.h"
#include "room/room_file_fields.h"
#include "room/room_geometry.h"
#include "sim/cell_codes.h"

namespace qrk {

namespace {

constexpr int kLineHeight = kSmallGlyphHeight;
constexpr size_t kLineCharacters = kScreenWidth / kSmallGlyphWidth;
// The room's middle stays clear: what is selected takes two lines along
// the top, above the room, and the room's own line and the header values
// a column on the left, beside it. A prompt or question covers the two
// lines along the top while it is open.
constexpr int16_t kStatusTop = 12;
constexpr int16_t kColumnTop = kStatusTop + 2 * kLineHeight;
constexpr size_t kColumnCharacters = 11;
constexpr int16_t kColumnGap = 3;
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
  // Division truncates towards zero, so negative values are negated first to round the same way as
  // positive ones. Halves go away from zero: 5 / 2 gives 3 and -5 / 2 gives -3.
  return n >= 0 ? (2 * n + d) / (2 * d) : -((d - 2 * n) / (2 * d));
}

// Every other pixel of the line from a to b.
void DrawDottedLine(DisplayUnit& unit, ScreenPoint a, ScreenPoint b, uint8_t colour) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  // The longer axis sets the number of steps, so neighbouring steps are at most a pixel apart on
  // either axis. The minimum of 1 keeps the divisor above zero when both ends coincide, and that
  // case plots one pixel.
  const int steps = std::max({std::abs(dx), std::abs(dy), 1});
  for (int i = 0; i <= steps; i += 2) {
    PutPixel(unit, static_cast<int16_t>(a.x + RoundedDivide(dx * i, steps)),
             static_cast<int16_t>(a.y + RoundedDivide(dy * i, steps)), colour);
  }
}

// The cursor's colour on the block of its cell: the yellow, or the blue on
// a block whose colour is near the yellow (groups 13 and 19 to 22), where
// the yellow would be lost.
uint8_t CursorColourOn(const GameState& g, CellCoord c) {
  constexpr int kNear = 50;  // levels apart, the three channels summed
  const int i = CellIndex(c.x, c.y, c.z);
  if (!IsBlock(g.cellCodes[i])) return kCursorColour;
  const int shade = g.cellGroups[i] + 7;  // the brightest of its group's eight
  int apart = 0;
  for (int k = 0; k < 3; ++k) {
    apart += std::abs(GamePalette[kCursorColour * 3 + k] - GamePalette[shade * 3 + k]);
  }
  return apart < kNear ? kCursorOtherColour : kCursorColour;
}

// Adding the offset to the cell's own index relies on LatticeIndex being linear in its
// coordinates, with index 0 at the origin.
ScreenPoint CornerOf(const GameState& g, CellCoord c, uint16_t offset) {
  return g.latticeScreen[LatticeIndex(c.x, c.y, c.z) + offset];
}

// At the cursor cell's turn: the edges that only back faces meet before
// the cell's own block, the rest after it.
struct Cursor {
  CellCoord cell;
  uint8_t colour;
};

void DrawCursorEdges(void* context, DisplayUnit& unit, const GameState& g, uint8_t frontMask,
                     bool afterCell) {
  const Cursor& c = *static_cast<const Cursor*>(context);
  for (const CubeEdge& e : kCubeEdges) {
    if (((e.faces & frontMask) != 0) != afterCell) continue;
    const ScreenPoint a = CornerOf(g, c.cell, e.from), b = CornerOf(g, c.cell, e.to);
    DrawLine(unit, a.x, a.y, b.x, b.y, c.colour);
  }
}

void DrawShadowedText(DisplayUnit& unit, int16_t x, int16_t y, std::string_view text,
                      uint8_t colour) {
  DrawText8x11(unit, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), text, kShadow);
  DrawText8x11(unit, x, y, text, colour);
}

void FillRows(DisplayUnit& unit, int16_t top, int16_t rows, uint8_t colour) {
  for (int16_t y = top; y < top + rows; ++y) DrawLine(unit, 0, y, kScreenWidth - 1, y, colour);
}

// The prompt: its label and field, the caret after the character it
// stands after, the selection dark on light; the end of a long line is
// shown where the caret is. Under it, why the last value was refused.
void DrawPrompt(const RoomEditor& editor, DisplayUnit& unit) {
  const TextField& field = *editor.PromptField();
  const std::string line = editor.PromptLabel() + field.text;
  const size_t caret = line.size() - field.text.size() + field.caret;
  const size_t first = caret + 1 > kLineCharacters ? caret + 1 - kLineCharacters : 0;
  const std::string shown = line.substr(first, kLineCharacters);
  const int16_t y = kStatusTop + 2;
  DrawText8x11(unit, 0, y, shown, kWhite);
  if (field.selected && !field.text.empty()) {
    const size_t from = line.size() - field.text.size() - first;
    const auto left = static_cast<int16_t>(from * kSmallGlyphWidth);
    const auto right =
        static_cast<int16_t>(std::min(shown.size(), kLineCharacters) * kSmallGlyphWidth);
    for (int16_t row = y + 1; row < y + kLineHeight; ++row) {
      DrawLine(unit, left, row, static_cast<int16_t>(right - 1), row, kLight);
    }
    DrawText8x11(unit, left, y, std::string_view(shown).substr(from), kShadow);
  }
  // In the last column of the character before it, which glyphs leave blank.
  const auto x = static_cast<int16_t>(std::clamp<int>(
      static_cast<int>((caret - first) * kSmallGlyphWidth) - 1, 0, kScreenWidth - 1));
  DrawLine(unit, x, static_cast<int16_t>(y + 2), x, static_cast<int16_t>(y + kLineHeight - 1),
           kWhite);
  const std::string complaint = editor.PromptComplaint();
  if (!complaint.empty()) {
    DrawText8x11(unit, 0, y + kLineHeight, ShortenText(complaint, kLineCharacters), kWarning);
  }
}

void DrawEditorText(RoomEditor& editor, DisplayUnit& unit, const SpriteBanks& banks) {
  const std::array<std::string, 3> status = editor.StatusLines();
  const std::string prompt = editor.PromptLine();
  if (!prompt.empty()) {
    FillRows(unit, kStatusTop, 2 * kLineHeight + 4, kShadow);
    if (editor.PromptField()) {
      DrawPrompt(editor, unit);
    } else {
      DrawText8x11(unit, 0, kStatusTop + 2, ShortenText(prompt, kLineCharacters), kWhite);
    }
  } else {
    DrawShadowedText(unit, 0, kStatusTop, ShortenText(status[0], kLineCharacters), kWhite);
    const std::string group = ShortenText(status[1], kLineCharacters - 2);
    DrawShadowedText(unit, 0, kStatusTop + kLineHeight, group, kLight);
    if (!editor.Tile()) {
      // The gem of the group shown, after the line that names it.
      GameState& g = editor.State();
      g.itemScreenRadius = kGemRadius;
      g.itemScreenX = static_cast<int16_t>(group.size() * kSmallGlyphWidth + kSmallGlyphWidth);
      g.itemScreenY = kStatusTop + kLineHeight + kLineHeight / 2 + 1;
      DrawItemSprite(unit, banks, g, editor.GemGroup());
    }
  }
  int16_t y = kColumnTop;
  const uint8_t roomColour = status[2].starts_with("!") ? kWarning : kWhite;
  for (const std::string& line : RoomLineRows(status[2])) {
    DrawShadowedText(unit, 0, y, line, roomColour);
    y += kLineHeight;
  }
  y += kColumnGap;
  for (const std::string& line : editor.HeaderLines()) {
    DrawShadowedText(unit, 0, y, ShortenText(line, kColumnCharacters), kLight);
    y += kLineHeight;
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
}

// The kind of each block that is not plain, as the room file writes it, on
// the block where it is seen, so that tough blocks and the moving kinds
// are told from plain ones.
void DrawKindLabels(DisplayUnit& unit, const GameState& g) {
  for (int i = 0; i < kCells; ++i) {
    const uint8_t code = g.cellCodes[i];
    char label = 0, marker = 0;
    if (!IsBlock(code) || Kind(code) == kPlainKind || !CellText(code, label, marker)) continue;
    const CellCoord c = CellAt(i);
    int x = 0, y = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const ScreenPoint p =
          CornerOf(g, c, LatticeIndex(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1));
      x += p.x;
      y += p.y;
    }
    x /= 8;
    y /= 8;
    const Pick seen = PickAt(g, x, y);
    if (seen.kind != Pick::Kind::kBlockFace || seen.cell != c) continue;
    DrawShadowedText(unit, static_cast<int16_t>(x - kSmallGlyphWidth / 2),
                     static_cast<int16_t>(y - 7), std::string_view(&label, 1), kWhite);
  }
}

}  // namespace

std::vector<std::string> RoomLineRows(std::string_view text) {
  constexpr size_t kRows = 4;
  return WrapText(text, kColumnCharacters, kRows);
}

void ComposeEditorFrame(RoomEditor& editor, const FrameResources& frame) {
  DisplayUnit& unit = frame.unit;
  GameState& g = editor.State();
  SetDrawTarget(unit, frame.drawPage.data());
  std::copy_n(frame.backdropPage.data(), kPageBytes, frame.drawPage.data());

  Cursor cursor{editor.Cursor(), CursorColourOn(g, editor.Cursor())};
  const CellOverlay overlay{cursor.cell, &DrawCursorEdges, &cursor};
  DrawScene(unit, frame.banks, g, editor.Tile() ? nullptr : &overlay);
  if (const auto& tile = editor.Tile()) {
    const std::array<uint16_t, 4> p = TileLatticeCorners(tile->wall, tile->row, tile->column);
    for (int k = 0; k < 4; ++k) {
      const ScreenPoint a = g.latticeScreen[p[k]], b = g.latticeScreen[p[(k + 1) % 4]];
      DrawLine(unit, a.x, a.y, b.x, b.y, kCursorColour);
    }
  } else {
    for (const CubeEdge& e : kCubeEdges) {
      DrawDottedLine(unit, CornerOf(g, cursor.cell, e.from), CornerOf(g, cursor.cell, e.to),
                     cursor.colour);
    }
  }
  for (const CellCoord& c : editor.Marked()) {
    for (const CubeEdge& e : kCubeEdges) {
      DrawDottedLine(unit, CornerOf(g, c, e.from), CornerOf(g, c, e.to), kMarkColour);
    }
  }
  DrawKindLabels(unit, g);
  DrawPanel(unit, frame.banks, g);
  DrawPanelLabels(unit);
  DrawRoomName(unit, g);
  DrawEditorText(editor, unit, frame.banks);
}

void ComposeTestPlayEnd(const uint8_t* picture, std::string_view end, std::string_view time,
                        const FrameResources& frame) {
  // Over the top of the page, as the play window shows what it draws for
  // the designer.
  VideoAdapter page;
  std::copy_n(picture, kPageBytes, page.memory.data());
  std::vector<std::string> lines = {std::string(end)};
  if (!time.empty()) lines.emplace_back(time);
  lines.emplace_back("a key: back to the editor");
  DrawTopLines(page, lines);
  SetDrawTarget(frame.unit, frame.drawPage.data());
  std::copy_n(page.memory.data(), kPageBytes, frame.drawPage.data());
}

}  // namespace qrk
