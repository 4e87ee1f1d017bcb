#pragma once
// Sprite records in the four sheets, the blitters and the sprite choosers.
#include <cstdint>

#include "display/vga.h"
#include "pack/sprite_archive.h"
#include "pack/sprite_offsets.h"
#include "room/game_state.h"

namespace qrk {

struct SpriteRecord {
  uint16_t width;
  uint16_t height;
  const uint8_t* pixels;
};

// The record at offset in sheet: width, height, then the pixels row by row.
SpriteRecord ReadSpriteRecord(const AlignedBlock& sheet, uint16_t offset);

void BlitSprite(DisplayUnit& unit, int16_t x, int16_t y, const uint8_t* pixels, uint16_t width,
                uint16_t height);
void BlitSpriteTinted(DisplayUnit& unit, int16_t x, int16_t y, const uint8_t* pixels,
                      uint16_t width, uint16_t height, uint8_t tint);
void BlitSpriteClipped(DisplayUnit& unit, int16_t x, int16_t y, const uint8_t* pixels,
                       uint16_t width, uint16_t height);

void DrawBallSprite(DisplayUnit& unit, const SpriteBanks& banks, const GameState& g);
void DrawItemSprite(DisplayUnit& unit, const SpriteBanks& banks, const GameState& g, uint8_t group);
void DrawPanelSprite(DisplayUnit& unit, const SpriteBanks& banks, int16_t x, int16_t y,
                     uint8_t number);
void DrawPanelSpriteTinted(DisplayUnit& unit, const SpriteBanks& banks, int16_t x, int16_t y,
                           uint8_t number, uint8_t tint);

}  // namespace qrk
