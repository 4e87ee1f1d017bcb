#pragma once
// Lays sprites out as records at the offsets the game reads them from.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/spritegen/canvas.h"

namespace qrk::art {

// A sprite and the offset of its record in the sheet.
struct PlacedSprite {
  uint16_t offset;
  Canvas sprite;
  std::string name;  // for messages: "ball 7", "glyph 'A'"
};

struct Sheet {
  std::vector<uint8_t> bytes;
  std::string error;  // empty when every record filled its slot exactly
};

// The pixel bytes the record at offsets[i] has room for: up to the next
// offset, the last one up to the end of the sheet.
int SlotPixels(std::span<const uint16_t> offsets, size_t i, size_t sheetSize);

// Writes each sprite as a record (16-bit width, 16-bit height, pixels) at
// its offset. Every record must reach exactly to the next offset (the last
// one to sheetSize); otherwise the sheet is not built and error says which
// sprite is wrong.
Sheet LayOutSheet(size_t sheetSize, std::vector<PlacedSprite> sprites);

}  // namespace qrk::art
