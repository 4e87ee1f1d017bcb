#include "render/labels.h"

#include <array>

#include "display/text.h"

namespace qrk {

namespace {

struct GlyphLabel {
  int16_t x, y;
  uint8_t glyph;
};
// The arrow keys' glyphs beside the rotation arrows: right, left, up, down.
constexpr std::array<GlyphLabel, 4> kArrowGlyphs = {
    {{14, 161, 26}, {14, 189, 27}, {41, 160, 24}, {53, 188, 25}}};

}  // namespace

void DrawPanelLabels(DisplayUnit& unit) {
  for (const GlyphLabel& l : kArrowGlyphs) DrawChar8x11(unit, l.x, l.y, l.glyph, kTextColour);
  DrawText8x11(unit, 64, 159, "Hm", kTextColour);
  DrawText8x11(unit, 84, 188, "PD", kTextColour);
  // The digit of each push direction's key under its box.
  for (int k = 1; k <= 6; ++k) {
    DrawChar8x11(unit, static_cast<int16_t>(32 * k + 110), 190, static_cast<uint8_t>('0' + k),
                 kTextColour);
  }
}

void DrawRoomName(DisplayUnit& unit, const GameState& g) {
  DrawText8x11Centred(unit, 0, g.roomName.View(), static_cast<uint8_t>(g.nameColour * 8 + 7));
}

}  // namespace qrk
