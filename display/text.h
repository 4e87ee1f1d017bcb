#pragma once
// Large text from the glyph sprites, small text from SmallFont, the clock.
#include <array>
#include <cstdint>
#include <string_view>

#include "display/vga.h"
#include "pack/sprite_archive.h"

namespace qrk {

// The small font's glyphs, as DrawChar8x11 draws them.
inline constexpr int kSmallGlyphWidth = 8;
inline constexpr int kSmallGlyphHeight = 11;

// 256 glyphs of 11 rows; bit 7 of a row byte is its leftmost column.
extern const std::array<uint8_t, 2816> SmallFont;

uint16_t DrawGlyph(DisplayUnit& unit, const SpriteBanks& banks, int16_t x, int16_t y, uint8_t ch,
                   uint8_t colour);
void DrawSpriteText(DisplayUnit& unit, const SpriteBanks& banks, int16_t x, int16_t y,
                    std::string_view s, uint8_t colour);
uint16_t SpriteTextWidth(const SpriteBanks& banks, std::string_view s);
void DrawSpriteTextCentred(DisplayUnit& unit, const SpriteBanks& banks, int16_t y,
                           std::string_view s, uint8_t colour);
void DrawClock(DisplayUnit& unit, const SpriteBanks& banks, int16_t right, int16_t y,
               uint8_t colour, int32_t t);
void DrawChar8x11(DisplayUnit& unit, int16_t x, int16_t y, uint8_t ch, uint8_t colour);
void DrawText8x11(DisplayUnit& unit, int16_t x, int16_t y, std::string_view s, uint8_t colour);
void DrawText8x11Centred(DisplayUnit& unit, int16_t y, std::string_view s, uint8_t colour);

}  // namespace qrk
