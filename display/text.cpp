#include "display/text.h"

#include <cstring>
#include <string>

#include "display/sprites.h"

namespace qrk {

namespace {

constexpr int kSpaceWidth = 8;
constexpr int kGlyphGap = 3;

SpriteRecord GlyphRecord(const SpriteBanks& banks, uint8_t ch) {
  return ReadSpriteRecord(banks.glyphSheet, GlyphSpriteOffsets[ch]);
}

std::string TwoDigits(int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// For each row byte of the small font, the eight columns it inks as bytes
// of 0xFF, leftmost first.
constexpr std::array<std::array<uint8_t, 8>, 256> BuildColumnMasks() {
  std::array<std::array<uint8_t, 8>, 256> masks{};
  for (int bits = 0; bits < 256; ++bits)
    for (int c = 0; c < 8; ++c) masks[bits][c] = (bits & (0x80 >> c)) ? 0xFF : 0;
  return masks;
}
constexpr std::array<std::array<uint8_t, 8>, 256> kColumnMasks = BuildColumnMasks();

}  // namespace

uint16_t DrawGlyph(DisplayUnit& unit, const SpriteBanks& banks, int16_t x, int16_t y, uint8_t ch,
                   uint8_t colour) {
  // No sprite is looked up for a space; SpriteTextWidth makes the same exception, and the two must
  // agree.
  if (ch == ' ') return kSpaceWidth;
  const SpriteRecord s = GlyphRecord(banks, ch);
  // The tint is taken modulo 256: colour 255 gives 7, 252 gives 4, and one below 248 wraps, so 174
  // gives 182.
  BlitSpriteTinted(unit, x, y, s.pixels, s.width, s.height, static_cast<uint8_t>(colour - 248));
  return s.width;
}

void DrawSpriteText(DisplayUnit& unit, const SpriteBanks& banks, int16_t x, int16_t y,
                    std::string_view s, uint8_t colour) {
  int16_t cx = x;
  for (const char ch : s)
    cx = static_cast<int16_t>(cx + DrawGlyph(unit, banks, cx, y, static_cast<uint8_t>(ch), colour) +
                              kGlyphGap);
}

// Counts a gap after the last character too: an empty string gives 0, a single space 11.
uint16_t SpriteTextWidth(const SpriteBanks& banks, std::string_view s) {
  uint16_t w = 0;
  for (const char ch : s) {
    const uint8_t c = static_cast<uint8_t>(ch);
    w = static_cast<uint16_t>(w + (c == ' ' ? kSpaceWidth : GlyphRecord(banks, c).width) +
                              kGlyphGap);
  }
  return w;
}

void DrawSpriteTextCentred(DisplayUnit& unit, const SpriteBanks& banks, int16_t y,
                           std::string_view s, uint8_t colour) {
  // Centres the inked extent, which ends one gap before the width.
  const int w = SpriteTextWidth(banks, s);
  // A width of 103 has 100 columns before its closing gap: x is (323 - 103) / 2 = 110, which
  // leaves 110 columns on either side. Wider text starts at column 0 rather than at a negative x.
  const int x = w <= kScreenWidth + kGlyphGap ? (kScreenWidth + kGlyphGap - w) / 2 : 0;
  DrawSpriteText(unit, banks, static_cast<int16_t>(x), y, s, colour);
}

void DrawClock(DisplayUnit& unit, const SpriteBanks& banks, int16_t right, int16_t y,
               uint8_t colour, int32_t t) {
  // t counts hundredths of a second: 372345 shows as 1:02:03. The hours are neither wrapped nor
  // padded.
  const int32_t seconds = (t / 100) % 60;
  const int32_t minutes = (t / 6000) % 60;
  const int32_t hours = t / 360000;
  const std::string text =
      std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
  // The measured width ends in a gap, so the last glyph stops 3 columns short of right.
  DrawSpriteText(unit, banks, static_cast<int16_t>(right - SpriteTextWidth(banks, text)), y, text,
                 colour);
}

void DrawChar8x11(DisplayUnit& unit, int16_t x, int16_t y, uint8_t ch, uint8_t colour) {
  const uint8_t* rows = SmallFont.data() + kSmallGlyphHeight * ch;
  if (x < 0 || x > kScreenWidth - kSmallGlyphWidth || y < 0 ||
      y > kScreenHeight - kSmallGlyphHeight) {
    // Partly off the page: pixel by pixel, keeping what lies on it.
    for (int r = 0; r < kSmallGlyphHeight; ++r)
      for (int c = 0; c < kSmallGlyphWidth; ++c)
        if (rows[r] & (0x80 >> c))
          PutPixel(unit, static_cast<int16_t>(x + c), static_cast<int16_t>(y + r), colour);
    return;
  }
  // On the page: each row of eight pixels at once, inked where its bits say.
  const uint64_t ink = 0x0101010101010101ull * colour;
  uint8_t* at = unit.drawTarget + y * kScreenWidth + x;
  for (int r = 0; r < kSmallGlyphHeight; ++r, at += kScreenWidth) {
    uint64_t row, mask;
    std::memcpy(&row, at, 8);
    std::memcpy(&mask, kColumnMasks[rows[r]].data(), 8);
    row = (row & ~mask) | (ink & mask);
    std::memcpy(at, &row, 8);
  }
}

void DrawText8x11(DisplayUnit& unit, int16_t x, int16_t y, std::string_view s, uint8_t colour) {
  for (size_t i = 0; i < s.size(); ++i)
    DrawChar8x11(unit, static_cast<int16_t>(x + 8 * i), y, static_cast<uint8_t>(s[i]), colour);
}

void DrawText8x11Centred(DisplayUnit& unit, int16_t y, std::string_view s, uint8_t colour) {
  // Text over 40 characters gets a negative x and loses both ends: 42 characters start at -8, so
  // the first and the last fall off the page.
  const int x = (kScreenWidth - 8 * static_cast<int>(s.size())) / 2;
  DrawText8x11(unit, static_cast<int16_t>(x), y, s, colour);
}

}  // namespace qrk
