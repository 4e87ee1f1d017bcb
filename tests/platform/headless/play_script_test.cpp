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
  EXPECT_EQ(s.events[0].key, (BiosKey{'2', ScanCode::kNone}));
  EXPECT_EQ(s.events[0].line, 3);
  EXPECT_EQ(s.events[1].key, kEscKey);
  EXPECT_EQ(s.events[2].key, SpecialKey(ScanCode::kPgDn));
  EXPECT_EQ(s.events[3].kind, ScriptEventKind::kMouse);
  EXPECT_EQ(s.events[3].x, 319);
  EXPECT_EQ(s.events[3].y, 199);
  EXPECT_EQ(s.events[4].kind, ScriptEventKind::kPress);
  EXPECT_EQ(s.events[4].button, 0);
  EXPECT_EQ(s.events[5].kind, ScriptEventKind::kRelease);
  EXPECT_EQ(s.events[5].button, 1);
  EXPECT_EQ(s.events[6].file, "out/f7.png");
  EXPECT_EQ(s.events[7].key.ascii, '#');
}

TEST(PlayScript, NamedKeysAreTheSpecialKeysOfTheBios) {
  const struct {
    const char* name;
    BiosKey key;
  } cases[] = {{"Esc", {27, ScanCode::kEsc}},
               {"Escape", {27, ScanCode::kEsc}},
               {"eScApE", {27, ScanCode::kEsc}},
               {"ESC", {27, ScanCode::kEsc}},
               {"ins", {0, ScanCode::kIns}},
               {"pgdn", {0, ScanCode::kPgDn}},
               {"Up", {0, ScanCode::kUp}},
               {"Down", {0, ScanCode::kDown}},
               {"Left", {0, ScanCode::kLeft}},
               {"Right", {0, ScanCode::kRight}},
               {"Home", {0, ScanCode::kHome}},
               {"PgDn", {0, ScanCode::kPgDn}},
               {"Ins", {0, ScanCode::kIns}},
               {"p", {'p', ScanCode::kNone}},
               {"P", {'P', ScanCode::kNone}},
               {"~", {'~', ScanCode::kNone}},
               {"enter", {13, ScanCode::kEnter}},
               {"Tab", {9, ScanCode::kTab}},
               {"Space", {' ', ScanCode::kSpace}},
               {"Del", {0, ScanCode::kDel}},
               {"F1", {0, ScanCode::kF1}},
               {"F10", {0, ScanCode::kF10}},
               {"Ctrl+S", {19, static_cast<ScanCode>(31)}},
               {"ctrl+z", {26, static_cast<ScanCode>(44)}},
               {"Ctrl+Y", {25, static_cast<ScanCode>(21)}}};
  for (const auto& c : cases) {
    const PlayScript s = ParsePlayScript(std::string("1 key ") + c.name);
    ASSERT_TRUE(s.ok()) << c.name << ": " << s.error;
    EXPECT_EQ(s.events[0].key, c.key) << c.name;
  }
}

TEST(PlayScript, EventsKeepTheOrderWritten) {
  const PlayScript s = ParsePlayScript("2 key b\n2 key a\n5 shot x.png\n5 key c\n");
  ASSERT_TRUE(s.ok());
  std::string order;
  for (const ScriptEvent& e : s.events) order += static_cast<char>(e.key.ascii ? e.key.ascii : '.');
  EXPECT_EQ(order, "ba.c");
}

TEST(PlayScript, AMalformedLineIsReportedWithItsNumber) {
  const struct {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"1 key a\n0 key a\n", 2, "frame"},
      {"2 key a\n# note\n5 key b\n3 key c\n9 key d\n", 4,
       "frame 3 comes after frame 5: frames must not go backwards"},
      {"-1 key a", 1, "frame"},
      {"x key a", 1, "frame"},
      {"99999999999999999999 key a", 1, "frame"},
      {"1", 1, "event must follow"},
      {"1 jump", 1, "unknown event 'jump'"},
      {"1 key", 1, "needs 1 argument"},
      {"1 key ab", 1, "unknown key 'ab'"},
      {"1 key Ctrl+1", 1, "unknown key 'Ctrl+1'"},
      {"1 key F11", 1, "unknown key 'F11'"},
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
