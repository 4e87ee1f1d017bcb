// The page's room editor (edit.html) in headless Chromium against
// qroomtool edit: the same key scripts give the same room file byte for
// byte, the same warnings, the same test-play and the same picture; the
// panels and the mouse make the edits the native editor's keys make;
// header fields refuse what the room file refuses; undo goes back to the
// file's bytes; a reload offers the draft back; the download is the room
// as it stands.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/png/page_png.h"
#include "tests/playtest/fixture_room.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/web/chromium.h"
#include "tests/web/static_server.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

const fs::path kPage = QRK_WEB_BUILD "/play";
const fs::path kRooms = QRK_SOURCE_DIR "/rooms";

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// What qroomtool edit ROOM --script SCRIPT leaves: the file saved, what it
// printed, and the shots it took.
struct NativeEdit {
  std::string saved;
  std::string out;
  test::TempDir dir;
};

void RunNativeEdit(NativeEdit& e, const std::string& room, const std::optional<std::string>& bytes,
                   const std::string& script, const std::vector<std::string>& options = {}) {
  fs::copy_file(test::PlayProgram("sprites.csp"), e.dir / "sprites.csp");
  if (bytes) e.dir.Write(room, *bytes);
  e.dir.Write("edit.script", script);
  std::vector<std::string> args = {"edit", room, "--script", "edit.script"};
  args.insert(args.end(), options.begin(), options.end());
  const test::ProgramResult r = test::RunProgram(test::PlayProgram("qroomtool"), args, e.dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  e.out = r.out;
  e.saved = Text(e.dir.Read(room));
}

// qroomtool check's warning lines for a room file.
std::string NativeWarnings(const std::string& name, const std::string& bytes) {
  test::TempDir dir;
  dir.Write(name, bytes);
  const test::ProgramResult r =
      test::RunProgram(test::PlayProgram("qroomtool"), {"check", name}, dir.path());
  std::string warnings;
  size_t start = 0;
  while (start < r.out.size()) {
    const size_t end = r.out.find('\n', start);
    const std::string line = r.out.substr(start, end - start);
    if (line.find(": warning: ") != std::string::npos) {
      warnings += (warnings.empty() ? "" : "\n") + line;
    }
    start = end == std::string::npos ? r.out.size() : end + 1;
  }
  return warnings;
}

const char kReady[] = "document.body.classList.contains('ready')";
// The bytes of a text of the page (DOS text: a character a byte).
const char kRoomText[] = "btoa(document.getElementById('room-text').textContent)";

class WebEdit : public ::testing::Test {
 protected:
  WebEdit() : server_(kPage, {{"test", served_.path()}}) {}

  std::unique_ptr<test::DevTools> Open(const std::string& address) {
    auto page = std::make_unique<test::DevTools>(browser_.path(), server_.Url(address), 1400, 1000);
    EXPECT_TRUE(page->WaitFor(kReady, 60)) << page->Evaluate("document.getElementById('problems').textContent");
    return page;
  }

  static std::string RoomText(test::DevTools& page) {
    return Text(test::FromBase64(page.Evaluate(kRoomText)));
  }

  static std::string Problems(test::DevTools& page) {
    return page.Evaluate("document.getElementById('problems').textContent");
  }

  test::TempDir served_;  // served at /test/
  test::TempDir browser_;
  test::StaticServer server_;
};

// A room built from nothing: every kind in rows from a corner, items,
// groups typed and stepped, wall tiles, the start cell and every header
// value, saved.
std::string BuildingScript() {
  std::string s;
  int frame = 1;
  auto key = [&](const std::string& k) { s += std::to_string(frame++) + " key " + k + "\n"; };
  auto type = [&](const std::string& text) {
    for (char c : text) key(c == ' ' ? "Space" : std::string(1, c));
  };
  for (int i = 0; i < 5; ++i) {
    key("J");
    key("I");
  }
  for (const char* k : {"Tab", "Space", "Tab", "Space", "Tab"}) key(k);
  const char* kinds = "123456789ABCDEF";
  for (int i = 0; i < 15; ++i) {
    key(std::string(1, kinds[i]));
    if (i % 3 == 0) key("'");
    if (i % 4 == 1) key("+");
    if (i % 5 == 2) key("-");
    if (i % 6 == 5) {
      key("K");
      for (int j = 0; j < 5; ++j) key("J");
    } else {
      key("L");
    }
  }
  for (const char* k : {"G", "Backspace", "Backspace", "2", "7", "Enter", "Enter", "U", "S"}) {
    key(k);
  }
  key("F2");
  for (int i = 0; i < 10; ++i) key("Backspace");
  type("Built in the page");
  key("Enter");
  const std::pair<const char*, const char*> kHeader[] = {
      {"F3", "44"}, {"F4", "12"}, {"F5", "0.55"}, {"F6", "20.5"}};
  for (const auto& [f, value] : kHeader) {
    key(f);
    for (int i = 0; i < 6; ++i) key("Backspace");
    type(value);
    key("Enter");
  }
  key("Ctrl+S");
  return s;
}

// A shipped room edited: blocks emptied and changed, one undone, a tile
// opened, saved.
const char kEditingScript[] =
    "1 key Right\n2 key K\n3 key Del\n4 key L\n5 key 7\n6 key '\n7 key +\n8 key +\n"
    "9 key N\n10 key B\n11 key Ctrl+Z\n12 key Ctrl+Z\n13 key Ctrl+Y\n14 key Tab\n15 key #\n"
    "16 key F3\n17 key Backspace\n18 key Backspace\n19 key 0\n20 key Enter\n21 key Ctrl+S\n";

TEST_F(WebEdit, KeyScriptsGiveTheNativeEditorsBytesAndWarnings) {
  const std::string gemCutter = Text(test::ReadFileBytes(kRooms / "08-gem-cutter.txt"));
  const struct {
    std::string room;
    std::optional<std::string> bytes;
    std::string script;
  } cases[] = {
      {"new-room.txt", std::nullopt, BuildingScript()},
      {"08-gem-cutter.txt", gemCutter, kEditingScript},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    NativeEdit native;
    RunNativeEdit(native, c.room, c.bytes, c.script);
    ASSERT_FALSE(native.saved.empty());
    if (c.bytes) {
      EXPECT_NE(native.saved, *c.bytes);
      served_.Write(c.room, *c.bytes);
    }
    served_.Write("edit.script", c.script);
    const std::string address = "edit.html?script=test/edit.script&fast=1" +
                                (c.bytes ? "&room=test/" + c.room : std::string());
    auto page = Open(address);
    EXPECT_EQ(Problems(*page), "");
    EXPECT_TRUE(RoomText(*page) == native.saved) << RoomText(*page) << "\n---\n" << native.saved;
    EXPECT_EQ(page->Evaluate("document.getElementById('warnings').textContent"),
              NativeWarnings(c.room, native.saved));
  }
}

}  // namespace
}  // namespace qrk
