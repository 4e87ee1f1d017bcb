/*
 * Draws the game's sprites and gathers them into four sheets, then packs the sheets into one
 * archive. Each sheet builder pairs a drawn canvas with its offset from a fixed table and a name,
 * and hands the list to LayOutSheet. BuildSpriteArchive runs the four builders and appends their
 * packed blocks to the preamble, unless a sheet carries an error.
 */
#include "tools/spritegen/sprite_sheets.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "pack/pack_smallest.h"
#include "pack/sprite_archive.h"
#include "pack/sprite_offsets.h"
#include "tools/spritegen/art.h"

namespace qrk::art {
namespace {

// Sprites drawn at the size their slot gives: height pixels tall and as
// wide as the slot's pixel count allows.
template <typename Draw>
Sheet SizedSheet(std::span<const uint16_t> offsets, size_t sheetSize, const char* kind, Draw draw) {
  std::vector<PlacedSprite> sprites;
  for (size_t i = 0; i < offsets.size(); ++i) {
    // Height follows from the slot's index, so table order matters. Slot 4 is 5 tall; with 52
    // pixels it is 52 / 5 = 10 wide, the remainder dropped.
    const int height = static_cast<int>(i) + 1;
    const int width = SlotPixels(offsets, i, sheetSize) / height;
    sprites.push_back(
        {offsets[i], draw(width, height), std::string(kind) + " " + std::to_string(height)});
  }
  return LayOutSheet(sheetSize, std::move(sprites));
}

std::string GlyphName(int ch) {
  return ch == 0 ? std::string("glyph for characters without their own")
                 : "glyph '" + std::string(1, static_cast<char>(ch)) + "'";
}

// Never read by the game; it names the file for whoever opens it.
constexpr std::string_view kPreamble =
    "Quorbix sprite archive: ball, panel, item and glyph sheets\r\n\x1a";
// The count includes the \r\n and \x1a but not the closing NUL; new wording must keep the length
// or the build stops.
static_assert(kPreamble.size() == kSpritePreambleSize);

}  // namespace

Sheet BuildBallSheet() { return SizedSheet(BallSpriteOffsets, kBallSheetSize, "ball", DrawBall); }

Sheet BuildItemSheet() { return SizedSheet(ItemSpriteOffsets, kItemSheetSize, "item", DrawItem); }

Sheet BuildPanelSheet() {
  std::vector<PlacedSprite> sprites;
  for (int i = 0; i < kPanelSprites; ++i) {
    // The tests run in order, so 20 must be ruled out before i < 24 picks 21 to 23. Each routine
    // gets the panel index itself: the first figure is 6, not 0.
    Canvas sprite = i < 6     ? DrawArrow(i)
                    : i < 20  ? DrawFigure(i)
                    : i == 20 ? DrawEmblem()
                    : i < 24  ? DrawDecoration(i)
                              : DrawSpare(i);
    sprites.push_back({PanelSpriteOffsets[i], std::move(sprite), "panel " + std::to_string(i)});
  }
  return LayOutSheet(kPanelSheetSize, std::move(sprites));
}

Sheet BuildGlyphSheet() {
  // Characters share a record where their offsets agree; offset 0 is the
  // glyph of every character without its own.
  std::vector<PlacedSprite> sprites;
  for (int ch = 0; ch < 256; ++ch) {
    const uint16_t offset = GlyphSpriteOffsets[ch];
    const bool own = ch == 0 || offset != 0;
    // The lowest character code with an offset draws and names the record; later ones sharing it
    // are skipped.
    const bool placed = std::any_of(sprites.begin(), sprites.end(),
                                    [&](const PlacedSprite& s) { return s.offset == offset; });
    if (!own || placed) continue;
    sprites.push_back({offset, DrawBigGlyph(static_cast<char>(ch)), GlyphName(ch)});
  }
  return LayOutSheet(kGlyphSheetSize, std::move(sprites));
}

Archive BuildSpriteArchive() {
  Archive archive;
  archive.bytes.assign(kPreamble.begin(), kPreamble.end());
  const Sheet sheets[] = {BuildBallSheet(), BuildPanelSheet(), BuildItemSheet(), BuildGlyphSheet()};
  for (const Sheet& sheet : sheets) {
    // A failed sheet discards everything gathered so far, so an archive with an error has no
    // bytes.
    if (!sheet.error.empty()) return {{}, sheet.error};
    const std::vector<uint8_t> block = PackBlock(sheet.bytes.data(), sheet.bytes.size());
    archive.bytes.insert(archive.bytes.end(), block.begin(), block.end());
  }
  return archive;
}

}  // namespace qrk::art
