#include "editor/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrk {
namespace {

TEST(TextLines, NothingRunsPastItsWidth) {
  EXPECT_EQ(ShortenText("26 blocks, saved", 40), "26 blocks, saved");
  EXPECT_EQ(ShortenText("group 26: arm the neighbourhood break", 20), "group 26: arm the...");
  const struct {
    const char* text;
    size_t width, lines;
    std::vector<std::string> wrapped;
  } cases[] = {
      {"! the room has no blocks: it is cleared",
       11,
       4,
       {"! the room", "has no", "blocks: it", "is cleared"}},
      {"saved spiral-stair.txt", 11, 4, {"saved", "spiral-stai", "r.txt"}},
      {"no test-play: the room does not read", 11, 3, {"no", "test-play:", "the room..."}},
      {"26 blocks, saved", 11, 4, {"26 blocks,", "saved"}},
      {"", 11, 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> lines = WrapText(c.text, c.width, c.lines);
    EXPECT_EQ(lines, c.wrapped);
    for (const std::string& line : lines) EXPECT_LE(line.size(), c.width);
  }
}

}  // namespace
}  // namespace qrk
