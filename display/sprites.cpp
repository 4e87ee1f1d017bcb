#include "display/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pack/transparent_colour.h"

namespace qrk {

namespace {

// The part of a width x height rectangle at (x, y) that lies on the page,
// and where it starts in the source.
struct PageRect {
  int x, y;
  int srcRow, srcCol;
  int rows, cols;
};

bool ClipToPage(int x, int y, int width, int height, PageRect& r) {
  r.rows = height;
  r.srcRow = 0;
  if (y < 0) {
    r.rows += y;
    if (r.rows <= 0) return false;
    r.srcRow = -y;
    y = 0;
  }
  if (y >= kScreenHeight) return false;
  if (y + r.rows > kScreenHeight) r.rows = kScreenHeight - y;
  r.cols = width;
  r.srcCol = 0;
  if (x < 0) {
    r.cols += x;
    if (r.cols <= 0) return false;
    r.srcCol = -x;
    x = 0;
  }
  if (x >= kScreenWidth) return false;
  if (x + r.cols > kScreenWidth) r.cols = kScreenWidth - x;
  r.x = x;
  r.y = y;
  return r.rows > 0 && r.cols > 0;
}

// Eight pixels as one word, the first in the lowest-addressed byte.
constexpr uint64_t kEachByte = 0x0101010101010101ull;
constexpr uint64_t kLow7Bits = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

uint64_t LoadEight(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// 0xFF in each byte of v that is 0, 0 in the others.
uint64_t ZeroBytes(uint64_t v) {
  const uint64_t high = ~(((v & kLow7Bits) + kLow7Bits) | v | kLow7Bits);
  return (high >> 7) * 0xFF;
}

// Each byte of a plus the same byte of b, modulo 256.
uint64_t AddBytes(uint64_t a, uint64_t b) {
  return ((a & kLow7Bits) + (b & kLow7Bits)) ^ ((a ^ b) & kHighBits);
}

// What a blit writes for a pixel value, one at a time or eight at once.
struct Plain {
  uint8_t operator()(uint8_t p) const { return p; }
  uint64_t operator()(uint64_t eight) const { return eight; }
};
struct Tinted {
  uint8_t tint;
  uint8_t operator()(uint8_t p) const { return p == 0 ? 0 : static_cast<uint8_t>(p + tint); }
  uint64_t operator()(uint64_t eight) const {
    return AddBytes(eight, kEachByte * tint) & ~ZeroBytes(eight);
  }
};

// Every blit goes through the clip: callers keep their sprites on the page,
// and a sheet from a damaged archive must still not write outside it. Rows
// go eight pixels at a time, the transparent ones keeping the page's.
template <typename Paint>
void Blit(DisplayUnit& unit, int x, int y, const uint8_t* pixels, int width, int height,
          Paint paint) {
  PageRect r;
  if (!ClipToPage(x, y, width, height, r)) return;
  const uint8_t* src = pixels + static_cast<size_t>(r.srcRow) * width + r.srcCol;
  uint8_t* dst = unit.drawTarget + r.y * kScreenWidth + r.x;
  for (int row = 0; row < r.rows; ++row, src += width, dst += kScreenWidth) {
    int col = 0;
    for (; col + 8 <= r.cols; col += 8) {
      const uint64_t eight = LoadEight(src + col);
      const uint64_t clear = ZeroBytes(eight ^ kEachByte * kTransparentColour);
      if (clear == ~uint64_t{0}) continue;
      const uint64_t painted = (LoadEight(dst + col) & clear) | (paint(eight) & ~clear);
      std::memcpy(dst + col, &painted, 8);
    }
    for (; col < r.cols; ++col) {
      const uint8_t p = src[col];
      if (p != kTransparentColour) dst[col] = paint(p);
    }
  }
}

// A sprite size index: nearest(2 * radius), halves to even, at least 1 and
// at most the sheet's largest.
int SizeIndex(float radius, int largest) {
  const float n = std::nearbyint(2.0f * radius);
  if (!(n >= 1.0f)) return 1;  // also catches NaN
  return n > static_cast<float>(largest) ? largest : static_cast<int>(n);
}

// The top-left coordinate that centres size pixels on c.
int16_t Centred(int16_t c, uint16_t size) { return static_cast<int16_t>(c - size / 2); }

}  // namespace

SpriteRecord ReadSpriteRecord(const AlignedBlock& sheet, uint16_t offset) {
  // A record running past its sheet is drawn as nothing.
  if (!SpriteRecordFits(sheet.data(), sheet.size(), offset)) return {0, 0, nullptr};
  const uint8_t* at = sheet.data() + offset;
  return {static_cast<uint16_t>(at[0] | at[1] << 8), static_cast<uint16_t>(at[2] | at[3] << 8),
          at + 4};
}

void BlitSprite(DisplayUnit& unit, int16_t x, int16_t y, const uint8_t* pixels, uint16_t width,
                uint16_t height) {
  Blit(unit, x, y, pixels, width, height, Plain{});
}

void BlitSpriteTinted(DisplayUnit& unit, int16_t x, int16_t y, const uint8_t* pixels,
                      uint16_t width, uint16_t height, uint8_t tint) {
  // Tinting by nothing leaves every pixel as it is.
  if (tint == 0) {
    Blit(unit, x, y, pixels, width, height, Plain{});
  } else {
    Blit(unit, x, y, pixels, width, height, Tinted{tint});
  }
}

// Every blit clips (see Blit), so this one differs from BlitSprite only in
// what its callers promise.
void BlitSpriteClipped(DisplayUnit& unit, int16_t x, int16_t y, const uint8_t* pixels,
                       uint16_t width, uint16_t height) {
  BlitSprite(unit, x, y, pixels, width, height);
}

void DrawBallSprite(DisplayUnit& unit, const SpriteBanks& banks, const GameState& g) {
  const int n = SizeIndex(g.ballScreenRadius, BallSpriteOffsets.size());
  const SpriteRecord s = ReadSpriteRecord(banks.ballSheet, BallSpriteOffsets[n - 1]);
  BlitSpriteClipped(unit, Centred(g.ballScreenX, s.width), Centred(g.ballScreenY, s.height),
                    s.pixels, s.width, s.height);
}

void DrawItemSprite(DisplayUnit& unit, const SpriteBanks& banks, const GameState& g,
                    uint8_t group) {
  const int n = SizeIndex(g.itemScreenRadius, ItemSpriteOffsets.size());
  const SpriteRecord s = ReadSpriteRecord(banks.itemSheet, ItemSpriteOffsets[n - 1]);
  BlitSpriteTinted(unit, Centred(g.itemScreenX, s.width), Centred(g.itemScreenY, s.height),
                   s.pixels, s.width, s.height, static_cast<uint8_t>(group - 248));
}

void DrawPanelSprite(DisplayUnit& unit, const SpriteBanks& banks, int16_t x, int16_t y,
                     uint8_t number) {
  if (number >= PanelSpriteOffsets.size()) return;
  const SpriteRecord s = ReadSpriteRecord(banks.panelSheet, PanelSpriteOffsets[number]);
  BlitSprite(unit, x, y, s.pixels, s.width, s.height);
}

void DrawPanelSpriteTinted(DisplayUnit& unit, const SpriteBanks& banks, int16_t x, int16_t y,
                           uint8_t number, uint8_t tint) {
  if (number >= PanelSpriteOffsets.size()) return;
  const SpriteRecord s = ReadSpriteRecord(banks.panelSheet, PanelSpriteOffsets[number]);
  BlitSpriteTinted(unit, x, y, s.pixels, s.width, s.height, tint);
}

}  // namespace qrk
