// SmallFont as drawn: every character but the blanks has a picture of its
// own, so that no slip of the pen makes two characters of a room name look
// alike.
// (The glyphs the panel's labels need are checked with the text drawing.)
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "display/text.h"

namespace qrk {
namespace {

TEST(SmallFont, CharactersAllLookDifferent) {
  std::map<std::array<uint8_t, 11>, int> seen;
  for (int ch = 1; ch <= 254; ++ch) {
    if (ch == ' ') continue;
    std::array<uint8_t, 11> rows;
    for (int r = 0; r < 11; ++r) rows[r] = SmallFont[11 * ch + r];
    const auto [it, fresh] = seen.emplace(rows, ch);
    EXPECT_NE(rows, (std::array<uint8_t, 11>{})) << "character " << ch << " is blank";
    EXPECT_TRUE(fresh) << "character " << ch << " looks like " << it->second;
  }
}

}  // namespace
}  // namespace qrk
