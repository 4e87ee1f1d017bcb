/*
 * Checks both kinds of text: strings built from sprite glyphs of varying width, and the 8 x 11
 * bitmap font. The Text fixture fills each glyph with its own character code, so a row of the page
 * can be read back as a string along with its first and last inked columns. This works only while
 * the text is drawn in group 248, which leaves the colours as they are. The small font is checked
 * first as a table of bits and then through the pixels it sets.
 */
#include "display/text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/display/page_fixture.h"
#include "tests/display/sheets.h"

namespace qrk {
namespace {

// Glyph c is 2 rows of its own code, so the page can be read back as text;
// widths differ from glyph to glyph, with "A" 9 and "B" 23 wide.
int GlyphWidth(char c) { return c == 'A' ? 9 : c == 'B' ? 23 : 2 + c % 5; }

class Text : public test::PageTest {
 protected:
  Text() {
    // Space is left out on purpose of the tests below: it has no picture and advances by a fixed 8
    // columns plus the gap.
    const std::string glyphs = "!:?0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char c : glyphs)
      test::PutSolid(banks_.glyphSheet, GlyphSpriteOffsets[static_cast<uint8_t>(c)], GlyphWidth(c),
                     2, static_cast<uint8_t>(c));
  }

  // The glyphs on row y, left to right, and the columns of the first and
  // last inked pixel.
  std::string ReadRow(int y, int& first, int& last) {
    std::string text;
    // Both stay -1 if the row holds no ink. Equal neighbours such as "00" are told apart only by
    // the blank gap between them, as their colour is the same.
    first = last = -1;
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t p = At(x, y);
      if (p == kBackground) continue;
      if (first < 0) first = x;
      if (last != x - 1 || static_cast<uint8_t>(text.back()) != p) text += static_cast<char>(p);
      last = x;
    }
    return text;
  }

  SpriteBanks banks_ = test::EmptyBanks();
};

// The time is in hundredths of a second and is cut, not rounded: 6099 is 60.99 seconds and reads
// 0:01:00. Hours are neither padded nor wrapped, so 36000000 reads 100:00:00.
TEST_F(Text, ClockShowsHoursMinutesSecondsEndingAtTheRightColumn) {
  const struct {
    int32_t t;
    const char* text;
  } cases[] = {{0, "0:00:00"},      {6099, "0:01:00"},       {359999, "0:59:59"},
               {360000, "1:00:00"}, {36000000, "100:00:00"}, {99 * 360000 + 123456, "99:20:34"}};
  for (const auto& c : cases) {
    Clear();
    DrawClock(unit_, banks_, 300, 10, 248, c.t);
    int first, last;
    EXPECT_EQ(ReadRow(10, first, last), c.text) << c.t;
    EXPECT_EQ(last, 300 - 3 - 1) << c.t;  // the trailing gap ends at the right column
    // In "0:00:00" all seven glyphs are 5 wide plus a gap of 3, 56 in all, so the ink starts at
    // column 244.
    EXPECT_EQ(first, 300 - SpriteTextWidth(banks_, c.text));
  }
}

// The gap is 3 columns. "B" and 27 spaces come to 26 + 27 * 11 = 323, which without the last gap
// is exactly the page width; the centring test relies on that.
TEST_F(Text, WidthsCountAGapAfterEveryCharacter) {
  const struct {
    std::string s;
    int width;
  } cases[] = {{"", 0},
               {" ", 11},
               {"A", 12},
               {"A ", 23},
               {"0:", 2 + 48 % 5 + 3 + 2 + 58 % 5 + 3},
               {"B" + std::string(27, ' '), 323}};
  for (const auto& c : cases) EXPECT_EQ(SpriteTextWidth(banks_, c.s), c.width) << '"' << c.s << '"';
}

// The last gap is left out before centring: "A " is 23 - 3 = 20 wide and starts at (320 - 20) / 2
// = 150. A trailing space still counts towards the width.
TEST_F(Text, SpriteTextCentresItsInkedExtent) {
  const struct {
    std::string s;
    int start;
  } cases[] = {{"A ", 150},
               {"A", 155},  // inked 9: 155..163, the odd pixel to the right
               {"B" + std::string(27, ' '), 0},
               {"B" + std::string(28, ' '), 0}};
  for (const auto& c : cases) {
    Clear();
    DrawSpriteTextCentred(unit_, banks_, 50, c.s, 248);
    int first, last;
    ReadRow(50, first, last);
    EXPECT_EQ(first, c.start) << '"' << c.s << '"';
  }
}

TEST_F(Text, GlyphsAreTintedToTheColourGroup) {
  // Replaces the fixture's solid '?' with one pixel each of a tinted, a transparent and a black
  // colour. DrawGlyph returns the glyph's width without the gap.
  test::PutRecord(banks_.glyphSheet, GlyphSpriteOffsets['?'], 3, 1, {250, 1, 0});
  EXPECT_EQ(DrawGlyph(unit_, banks_, 0, 0, '?', 104), 3);
  EXPECT_EQ(DrawGlyph(unit_, banks_, 0, 1, '?', 248), 3);
  EXPECT_EQ(At(0, 0), 106);
  EXPECT_EQ(At(1, 0), kBackground);
  EXPECT_EQ(At(2, 0), 0);
  EXPECT_EQ(At(0, 1), 250);
  Clear();
  EXPECT_EQ(DrawGlyph(unit_, banks_, 0, 0, ' ', 104), 8);
  EXPECT_TRUE(Changed().empty());
}

// A glyph is 11 bytes, one a row from the top, with the highest bit leftmost: 0x84 in 'H' is
// columns 0 and 5.
TEST(SmallFont, ArrowsAndSampleGlyphs) {
  const struct {
    int glyph;
    std::array<uint8_t, 11> rows;
  } cases[] = {
      {24, {0x00, 0x00, 0x00, 0x10, 0x38, 0x7C, 0x10, 0x10, 0x10, 0x10, 0x00}},
      {25, {0x00, 0x00, 0x00, 0x10, 0x10, 0x10, 0x10, 0x7C, 0x38, 0x10, 0x00}},
      {26, {0x00, 0x00, 0x00, 0x00, 0x08, 0x0C, 0xFE, 0x0C, 0x08, 0x00, 0x00}},
      {27, {0x00, 0x00, 0x00, 0x00, 0x20, 0x60, 0xFE, 0x60, 0x20, 0x00, 0x00}},
      {'H', {0x00, 0x00, 0x00, 0x84, 0x84, 0x84, 0xFC, 0x84, 0x84, 0x84, 0x00}},
      {'1', {0x00, 0x00, 0x00, 0x10, 0x30, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00}},
  };
  for (const auto& c : cases)
    for (int r = 0; r < 11; ++r)
      EXPECT_EQ(int{SmallFont[11 * c.glyph + r]}, int{c.rows[r]}) << c.glyph << " row " << r;
  // Printable characters: top three rows blank, something inked below.
  for (int g = 33; g <= 126; ++g) {
    // The OR of the three rows is 0 only if each of them is.
    EXPECT_EQ(SmallFont[11 * g] | SmallFont[11 * g + 1] | SmallFont[11 * g + 2], 0) << g;
    int inked = 0;
    for (int r = 3; r < 11; ++r) inked |= SmallFont[11 * g + r];
    EXPECT_NE(inked, 0) << g;
  }
  for (int r = 0; r < 11; ++r) EXPECT_EQ(SmallFont[11 * ' ' + r], 0);
}

TEST_F(Text, SmallCharactersSetOnlyTheirInkedBits) {
  // Row 5 of glyph 24 is 0x7C, columns 1 to 5, which land on 21..25 at y = 35. Clear bits must
  // leave the page as it was.
  DrawChar8x11(unit_, 20, 30, 24, 7);
  const test::PixelSet arrow = {{23, 33}, {22, 34}, {23, 34}, {24, 34}, {21, 35},
                                {22, 35}, {23, 35}, {24, 35}, {25, 35}, {23, 36},
                                {23, 37}, {23, 38}, {23, 39}};
  EXPECT_EQ(Changed(), arrow);
  EXPECT_EQ(At(23, 33), 7);
}

// Forty characters fill the 320 columns exactly; three take 24 and start at (320 - 24) / 2 = 148.
TEST_F(Text, SmallTextIsCentredEightPixelsACharacter) {
  const struct {
    std::string s;
    int start;
  } cases[] = {{std::string(40, 'H'), 0}, {"HHH", 148}, {"H", 156}};
  for (const auto& c : cases) {
    Clear();
    DrawText8x11Centred(unit_, 0, c.s, 9);
    const test::PixelSet on = Changed();
    // The set must hold something before begin() and rbegin() are read.
    ASSERT_FALSE(on.empty());
    // Ordered by column: "H" inks columns 0 and 5 of its cell.
    EXPECT_EQ(on.begin()->first, c.start) << c.s;
    EXPECT_EQ(on.rbegin()->first, c.start + 8 * static_cast<int>(c.s.size() - 1) + 5) << c.s;
  }
}

}  // namespace
}  // namespace qrk
