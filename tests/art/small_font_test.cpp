// SmallFont: the glyphs the panel's labels depend on are exactly as the
// game draws them, and every printable character has a body of its own in
// rows 3 to 10.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "display/text.h"

namespace qrk {
namespace {

std::array<uint8_t, 11> Glyph(int ch) {
  std::array<uint8_t, 11> rows;
  for (int r = 0; r < 11; ++r) rows[r] = SmallFont[11 * ch + r];
  return rows;
}

TEST(SmallFont, LabelGlyphsAreExact) {
  const std::map<int, std::array<uint8_t, 11>> expected = {
      {24, {0x00, 0x00, 0x00, 0x10, 0x38, 0x7C, 0x10, 0x10, 0x10, 0x10, 0x00}},
      {25, {0x00, 0x00, 0x00, 0x10, 0x10, 0x10, 0x10, 0x7C, 0x38, 0x10, 0x00}},
      {26, {0x00, 0x00, 0x00, 0x00, 0x08, 0x0C, 0xFE, 0x0C, 0x08, 0x00, 0x00}},
      {27, {0x00, 0x00, 0x00, 0x00, 0x20, 0x60, 0xFE, 0x60, 0x20, 0x00, 0x00}},
      {'H', {0x00, 0x00, 0x00, 0x84, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x84, 0x00}},
      {'1', {0x00, 0x00, 0x00, 0x10, 0x30, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00}},
  };
  for (const auto& [ch, rows] : expected) EXPECT_EQ(Glyph(ch), rows) << "glyph " << ch;
}

TEST(SmallFont, PrintableCharactersHaveDistinctBodiesBelowThreeBlankRows) {
  EXPECT_EQ(Glyph(' '), (std::array<uint8_t, 11>{}));
  std::map<std::array<uint8_t, 11>, int> seen;
  for (int ch = 33; ch <= 126; ++ch) {
    const auto rows = Glyph(ch);
    EXPECT_EQ(rows[0] | rows[1] | rows[2], 0) << "glyph " << static_cast<char>(ch);
    EXPECT_NE(rows, (std::array<uint8_t, 11>{})) << "glyph " << static_cast<char>(ch);
    const auto [it, fresh] = seen.emplace(rows, ch);
    EXPECT_TRUE(fresh) << static_cast<char>(ch) << " looks like " << static_cast<char>(it->second);
  }
}

}  // namespace
}  // namespace qrk
