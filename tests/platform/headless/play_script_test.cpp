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
  EXPECT_EQ(s.events[0].input.kind, InputKind::kKey);
  EXPECT_EQ(s.events[0].input.key, (BiosKey{'2', ScanCode::kNone}));
  EXPECT_EQ(s.events[0].line, 3);
  EXPECT_EQ(s.events[1].input.key, kEscKey);
  EXPECT_EQ(s.events[2].input.key, SpecialKey(ScanCode::kPgDn));
  EXPECT_EQ(s.events[3].input.kind, InputKind::kMouse);
  EXPECT_EQ(s.events[3].input.x, 319);
  EXPECT_EQ(s.events[3].input.y, 199);
  EXPECT_EQ(s.events[4].input.kind, InputKind::kPress);
  // Buttons are numbered 0 for left and 1 for right; middle, read in the recording test, is 2.
  EXPECT_EQ(s.events[4].input.button, 0);
  EXPECT_EQ(s.events[5].input.kind, InputKind::kRelease);
  EXPECT_EQ(s.events[5].input.button, 1);
  EXPECT_EQ(s.events[6].file, "out/f7.png");
  EXPECT_EQ(s.events[7].input.key.ascii, '#');
}

TEST(PlayScript, NamedKeysAreTheSpecialKeysOfTheBios) {
  // Names ignore case, but single characters keep theirs: p and P are different keys. Keys without
  // a character have ascii 0 and are told apart by scan code. Ctrl with a letter gives the
  // capital's code less 64, so S, 83, becomes 19, together with the scan code of the letter's key.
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
    EXPECT_EQ(s.events[0].input.key, c.key) << c.name;
  }
}

// What a recording adds: frames' times, a stop, the middle button, the
// room and the options it was played with.
TEST(PlayScript, ReadsTheLinesOfARecording) {
  // The room title runs to the end of its line, so a '#' belongs to it, and the blanks and CR
  // around it are trimmed. An option line starts with a dash and is split into words; there a '#'
  // does open a comment.
  const PlayScript s = ParsePlayScript(
      "room  A room # with a hash  \r\n"
      "--seed 7\n"
      "-me   # several pushes\n"
      "3 frame-time 0\n"
      "4 press middle\n"
      "9 stop\n");
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.room, "A room # with a hash");
  ASSERT_EQ(s.options.size(), 2u);
  EXPECT_EQ(s.options[0].words, (std::vector<std::string>{"--seed", "7"}));
  EXPECT_EQ(s.options[0].line, 2);
  EXPECT_EQ(s.options[1].words, std::vector<std::string>{"-me"});
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].kind, ScriptEventKind::kFrameTime);
  EXPECT_EQ(s.events[0].hundredths, 0);
  EXPECT_EQ(s.events[1].input, ButtonEvent(InputKind::kPress, 2));
  EXPECT_EQ(s.events[2].kind, ScriptEventKind::kStop);
  EXPECT_EQ(s.events[2].frame, 9);
}

// A recording is written event by event: every event a backend can
// deliver, and every other kind, reads back from its line as it was.
TEST(PlayScript, EveryEventReadsBackFromItsLine) {
  std::vector<ScriptEvent> events;
  // Numbers the frames 1, 2, 3 and so on, because the parser refuses frames that go backwards. A
  // failed check can then name the event by its frame.
  auto add = [&](ScriptEvent e) {
    e.frame = static_cast<int64_t>(events.size()) + 1;
    events.push_back(e);
  };
  // Covers the 94 characters from 0x21 to 0x7E. Space is not among them: its line reads back with
  // the space bar's scan code, so it is tested as kSpaceKey below.
  for (int c = '!'; c <= '~'; ++c) add({.input = KeyEvent({uint8_t(c), ScanCode::kNone})});
  for (BiosKey key :
       {kEscKey, kEnterKey, kBackspaceKey, kTabKey, kSpaceKey, CtrlKey('a'), CtrlKey('z')}) {
    add({.input = KeyEvent(key)});
  }
  for (ScanCode scan :
       {ScanCode::kUp, ScanCode::kDown, ScanCode::kLeft, ScanCode::kRight, ScanCode::kHome,
        ScanCode::kEnd, ScanCode::kPgUp, ScanCode::kPgDn, ScanCode::kIns, ScanCode::kDel}) {
    add({.input = KeyEvent(SpecialKey(scan))});
  }
  for (int f = 0; f < 10; ++f) {
    // Relies on F1 to F10 having consecutive scan codes.
    add({.input = KeyEvent(SpecialKey(static_cast<ScanCode>(int(ScanCode::kF1) + f)))});
  }
  add({.input = MouseEvent(0, 0)});
  add({.input = MouseEvent(319, 199)});
  for (uint8_t b = 0; b < 3; ++b) {
    add({.input = ButtonEvent(InputKind::kPress, b)});
    add({.input = ButtonEvent(InputKind::kRelease, b)});
  }
  add({.kind = ScriptEventKind::kShot, .file = "out/a.png"});
  // 8640000 hundredths are 24 hours, the longest frame time the parser takes; the malformed lines
  // below include one more.
  add({.kind = ScriptEventKind::kFrameTime, .hundredths = 8640000});
  add({.kind = ScriptEventKind::kStop});
  std::string text;
  for (const ScriptEvent& e : events) {
    const std::string line = ScriptLine(e);
    // ScriptLine returns an empty string for an event it cannot write. The parser would skip that
    // as a blank line, and the loss would show only in the comparison of the whole lists.
    ASSERT_FALSE(line.empty()) << e.frame;
    text += line + "\n";
  }
  PlayScript s = ParsePlayScript(text);
  ASSERT_TRUE(s.ok()) << s.errorLine << ": " << s.error;
  // The parser records where each event stood in the text. The events built here have no such
  // position, so it is cleared before comparing.
  for (ScriptEvent& e : s.events) e.line = 0;
  EXPECT_EQ(s.events, events) << text;
  // A character typed as text, without its key's scan code, is named by
  // the key that types it: it reads back as the same character.
  EXPECT_EQ(KeyName({' ', ScanCode::kNone}), "Space");
  EXPECT_EQ(KeyName({13, ScanCode::kNone}), "Enter");
  // A key no backend delivers has no line.
  EXPECT_EQ(ScriptLine({.input = KeyEvent({0, ScanCode::kEsc})}), "");
}

// Room is made for the events a script can hold, not for its lines: a
// file of 64 MiB of empty lines took gigabytes.
TEST(PlayScript, BlankLinesCommentsAndOptionsTakeNoRoomForEvents) {
  std::string text(1 << 20, '\n');
  text += "# a comment\n--seed 3\nroom R\n  \t\r\n1 key a\n  2 stop\n";
  const PlayScript s = ParsePlayScript(text);
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.events.size(), 2u);
  EXPECT_EQ(s.events.capacity(), 2u);
}

TEST(PlayScript, EventsKeepTheOrderWritten) {
  const PlayScript s = ParsePlayScript("2 key b\n2 key a\n5 shot x.png\n5 key c\n");
  ASSERT_TRUE(s.ok());
  std::string order;
  // A shot carries no key, so its ascii is 0 and appears as '.'. Getting b before a shows that
  // events of one frame are not sorted.
  for (const ScriptEvent& e : s.events)
    order += static_cast<char>(e.input.key.ascii ? e.input.key.ascii : '.');
  EXPECT_EQ(order, "ba.c");
}

TEST(PlayScript, AMalformedLineIsReportedWithItsNumber) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text;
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
      {"1 press centre", 1, "left, right or middle"},
      {"\n\n# c\n1 shot", 4, "needs 1 argument"},
      {"1 key \x7f", 1, "printable"},
      {"1 frame-time", 1, "needs 1 argument"},
      {"1 frame-time -1", 1, "hundredths"},
      {"1 frame-time 8640001", 1, "hundredths"},
      {"1 stop now", 1, "unexpected 'now'"},
      // Control characters shown as check shows them.
      {"10\0 key a"sv, 1, "not '10\\x00'"},
      {"1 key \x1b[2J", 1, "unknown key '\\x1B[2J'"},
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
