/*
 * Packs sprites into one block of bytes in which records follow each other without gaps.
 * LayOutSheet sorts by offset, checks each record against the start of the next, and appends it
 * only if it fits exactly; the first mismatch ends the work with an error. SlotPixels does the
 * same slot arithmetic from the offsets alone.
 */
#include "tools/spritegen/sheet_layout.h"

#include <algorithm>

namespace qrk::art {

// Offsets 0 and 260 leave the first record 260 - 0 - 4 = 256 pixel bytes, the 4 being its width
// and height.
int SlotPixels(std::span<const uint16_t> offsets, size_t i, size_t sheetSize) {
  const size_t end = i + 1 < offsets.size() ? offsets[i + 1] : sheetSize;
  return static_cast<int>(end) - offsets[i] - 4;
}

Sheet LayOutSheet(size_t sheetSize, std::vector<PlacedSprite> sprites) {
  // The checks below take the next sprite's offset as the end of the current slot, so the order
  // must be ascending.
  std::stable_sort(
      sprites.begin(), sprites.end(),
      [](const PlacedSprite& a, const PlacedSprite& b) { return a.offset < b.offset; });
  Sheet sheet;
  if (sprites.empty()) {
    sheet.error = "the sheet has no sprites";
    return sheet;
  }
  size_t at = 0;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const PlacedSprite& s = sprites[i];
    const size_t end = i + 1 < sprites.size() ? sprites[i + 1].offset : sheetSize;
    const size_t recordSize = 4 + s.sprite.pixels.size();
    const std::string size =
        std::to_string(s.sprite.width) + " x " + std::to_string(s.sprite.height);
    // An accepted record ends exactly at the next offset, so this can only fail for the first
    // sprite, when its offset is not 0.
    if (s.offset != at) {
      sheet.error = s.name + " at offset " + std::to_string(s.offset) +
                    " does not follow the record before it";
    } else if (s.sprite.width > 0xFFFF || s.sprite.height > 0xFFFF ||
               s.sprite.pixels.size() != static_cast<size_t>(s.sprite.width) * s.sprite.height) {
      sheet.error = s.name + " is malformed (" + size + ")";
    } else if (at + recordSize != end) {
      sheet.error = s.name + " is " + size + ": its record takes " + std::to_string(recordSize) +
                    " bytes, its slot " +
                    std::to_string(static_cast<long>(end) - static_cast<long>(at));
    }
    if (!sheet.error.empty()) {
      // Records already written are discarded, so an error never comes with a partial sheet.
      sheet.bytes.clear();
      return sheet;
    }
    const uint16_t w = static_cast<uint16_t>(s.sprite.width);
    const uint16_t h = static_cast<uint16_t>(s.sprite.height);
    // Low byte first: a width of 300 is stored as 44, 1.
    sheet.bytes.insert(sheet.bytes.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
                                           static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8)});
    sheet.bytes.insert(sheet.bytes.end(), s.sprite.pixels.begin(), s.sprite.pixels.end());
    at = end;
  }
  return sheet;
}

}  // namespace qrk::art
