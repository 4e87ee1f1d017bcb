/*
 * Feeds short script texts to ParsePlayScript and checks what comes back: the events in frame
 * order, or an error with its line number. Each script is a string in the test, so no file is
 * read. A good script must be ok() before its events are indexed; a bad one must yield no events.
 */
#include "platform/headless/play_script.h"

#include <gtest/gtest.h>

namespace qrk {
namespace {

TEST(PlayScript, ReadsEveryKindOfEvent) {
  const PlayScript s = ParsePlayScript(
      "# a comment\n"
      "\n"
      "1 key 2\r\n"
      "  3   key  Esc   # then a comment\n"
      "3 key PGDN\n"
      "4 mouse 319 199\n"
      "5 press left\n"
      "6 release right\n"
      "7 shot out/f7.png\n"
      "8 key #   # the hash key itself\n");
  ASSERT_TRUE(s.ok()) << s.error;
  ASSERT_EQ(s.events.size(), 8u);
  EXPECT_EQ(s.events[0].kind, ScriptEventKind::kKey);
  EXPECT_EQ(s.events[0].ascii, '2');
  EXPECT_EQ(s.events[0].line, 3);
  EXPECT_EQ(s.events[1].ascii, 27);
  // A key without a character has ascii 0 and is told by its scan code; its name is read in any
  // case, here PGDN.
  EXPECT_EQ(s.events[2].ascii, 0);
  EXPECT_EQ(s.events[2].scan, 81);
  EXPECT_EQ(s.events[3].kind, ScriptEventKind::kMouse);
  EXPECT_EQ(s.events[3].x, 319);
  EXPECT_EQ(s.events[3].y, 199);
  EXPECT_EQ(s.events[4].kind, ScriptEventKind::kPress);
  EXPECT_EQ(s.events[4].button, 0);
  EXPECT_EQ(s.events[5].kind, ScriptEventKind::kRelease);
  EXPECT_EQ(s.events[5].button, 1);
  EXPECT_EQ(s.events[6].file, "out/f7.png");
  // A # in the key's place is the key; only the next one starts a comment.
  EXPECT_EQ(s.events[7].ascii, '#');
}

TEST(PlayScript, NamedKeysAreTheSpecialKeysOfTheBios) {
  const struct {
    const char* name;
    uint8_t ascii, scan;
  } cases[] = {{"Esc", 27, 0},   {"Up", 0, 72},   {"Down", 0, 80}, {"Left", 0, 75},
               {"Right", 0, 77}, {"Home", 0, 71}, {"PgDn", 0, 81}, {"Ins", 0, 82},
               {"p", 'p', 0},    {"P", 'P', 0},   {"~", '~', 0}};
  // Names ignore case but single characters keep it: p and P stay two keys.
  for (const auto& c : cases) {
    const PlayScript s = ParsePlayScript(std::string("1 key ") + c.name);
    ASSERT_TRUE(s.ok()) << c.name << ": " << s.error;
    EXPECT_EQ(s.events[0].ascii, c.ascii) << c.name;
    EXPECT_EQ(s.events[0].scan, c.scan) << c.name;
  }
}

// Sorting by frame must be stable: frames 5, 2, 5, 2 with keys a, b, c, d give b, d, then a, c.
TEST(PlayScript, EventsOfAFrameKeepTheirOrderWhateverTheLinesOrder) {
  const PlayScript s = ParsePlayScript("5 key a\n2 key b\n5 key c\n2 key d\n");
  ASSERT_TRUE(s.ok());
  std::string order;
  for (const ScriptEvent& e : s.events) order += static_cast<char>(e.ascii);
  EXPECT_EQ(order, "bdac");
}

TEST(PlayScript, AMalformedLineIsReportedWithItsNumber) {
  const struct {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"1 key a\n0 key a\n", 2, "frame"},
      {"-1 key a", 1, "frame"},
      {"x key a", 1, "frame"},
      {"99999999999999999999 key a", 1, "frame"},
      {"1", 1, "event must follow"},
      {"1 jump", 1, "unknown event 'jump'"},
      {"1 key", 1, "needs 1 argument"},
      {"1 key ab", 1, "unknown key 'ab'"},
      {"1 key a b", 1, "unexpected 'b'"},
      {"1 mouse 10", 1, "needs 2 arguments"},
      {"1 mouse 320 0", 1, "on the screen"},
      {"1 mouse 0 -1", 1, "on the screen"},
      {"1 mouse 1.5 2", 1, "on the screen"},
      {"1 press middle", 1, "left or right"},
      {"\n\n# c\n1 shot", 4, "needs 1 argument"},
      {"1 key \x7f", 1, "printable"},
  };
  for (const auto& c : cases) {
    const PlayScript s = ParsePlayScript(c.text);
    EXPECT_FALSE(s.ok()) << c.text;
    EXPECT_EQ(s.errorLine, c.line) << c.text;
    EXPECT_NE(s.error.find(c.says), std::string::npos) << c.text << " -> " << s.error;
    EXPECT_TRUE(s.events.empty());
  }
}

}  // namespace
}  // namespace qrk
