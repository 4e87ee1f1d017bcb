// The sheet builder refuses any record that would not exactly fill its
// slot: one too large would overwrite the next sprite's header, one too
// small would leave the next offset pointing into garbage.
#include "tools/spritegen/sheet_layout.h"

#include <gtest/gtest.h>

namespace qrk::art {
namespace {

std::vector<PlacedSprite> TwoSprites(int firstWidth, uint16_t secondOffset) {
  return {{0, Canvas(firstWidth, 2, 7), "first"}, {secondOffset, Canvas(3, 1, 9), "second"}};
}

TEST(SheetLayout, LaysRecordsOutAtTheirOffsets) {
  // 4 + 2 x 2 bytes, then 4 + 3 x 1 bytes: 15 in all.
  const Sheet sheet = LayOutSheet(15, TwoSprites(2, 8));
  ASSERT_TRUE(sheet.error.empty()) << sheet.error;
  const std::vector<uint8_t> expected = {2, 0, 2, 0, 7, 7, 7, 7, 3, 0, 1, 0, 9, 9, 9};
  EXPECT_EQ(sheet.bytes, expected);
}

TEST(SheetLayout, RefusesARecordThatMissesItsSlot) {
  struct Case {
    int firstWidth;
    uint16_t secondOffset;
    size_t sheetSize;
    const char* blamed;
  };
  const Case cases[] = {
      {3, 8, 15, "first"},   // runs into the second record
      {1, 8, 15, "first"},   // stops short of it
      {2, 8, 16, "second"},  // the last record stops short of the end
      {2, 8, 14, "second"},  // the last record runs past the end
  };
  for (const Case& c : cases) {
    const Sheet sheet = LayOutSheet(c.sheetSize, TwoSprites(c.firstWidth, c.secondOffset));
    EXPECT_NE(sheet.error.find(c.blamed), std::string::npos) << sheet.error;
    EXPECT_TRUE(sheet.bytes.empty());
  }
}

}  // namespace
}  // namespace qrk::art
