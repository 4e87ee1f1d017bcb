// SmallFont as drawn: every printable character has a body of its own, so
// that no slip of the pen makes two characters of a room name look alike.
// (The glyphs the panel's labels need are checked with the text drawing.)
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "display/text.h"

namespace qrk {
namespace {

TEST(SmallFont, PrintableCharactersAllLookDifferent) {
  std::map<std::array<uint8_t, 11>, int> seen;
  for (int ch = 33; ch <= 126; ++ch) {
    std::array<uint8_t, 11> rows;
    for (int r = 0; r < 11; ++r) rows[r] = SmallFont[11 * ch + r];
    const auto [it, fresh] = seen.emplace(rows, ch);
    EXPECT_TRUE(fresh) << static_cast<char>(ch) << " looks like " << static_cast<char>(it->second);
  }
}

}  // namespace
}  // namespace qrk
