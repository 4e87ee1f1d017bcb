// The page's room editor (edit.html) in headless Chromium against
// qroomtool edit: the same key scripts give the same room file byte for
// byte, the same warnings, the same test-play and the same picture; the
// panels and the mouse make the edits the native editor's keys make;
// header fields refuse what the room file refuses; undo goes back to the
// file's bytes; a reload offers the draft back; the download is the room
// as it stands.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "platform/png/page_png.h"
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
  const test::ProgramResult r =
      test::RunProgram(test::PlayProgram("qroomtool"), args, e.dir.path());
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
    EXPECT_TRUE(page->WaitFor(kReady, 60))
        << page->Evaluate("document.getElementById('problems').textContent");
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

// The bytes behind a link of the page (a download it offers).
std::string LinkedBytes(test::DevTools& page, const std::string& id) {
  return Text(test::FromBase64(page.Evaluate(
      "fetch(document.getElementById(" + test::JsonString(id) +
      ").href).then((r) => r.arrayBuffer()).then((b) => btoa(String.fromCharCode(...new "
      "Uint8Array(b))))")));
}

// A test-play in a script, kept as the solution, then a block removed and
// the room saved: the page says what qroomtool edit says and keeps the
// same solution file; the saved room and its solution play as the
// test-play ended.
TEST_F(WebEdit, AScriptsTestPlayEndsAndIsKeptAsQroomtoolEdits) {
  const std::string room = Text(test::ReadFileBytes(kRooms / "01-first-drop.txt"));
  const std::string script = "1 key T\n3 key 4\n380 key Space\n385 key R\n390 key Ctrl+S\n";
  NativeEdit native;
  RunNativeEdit(native, "01-first-drop.txt", room, script);
  ASSERT_TRUE(native.dir.Exists("01-first-drop.solution")) << native.out;
  const std::string solution = Text(native.dir.Read("01-first-drop.solution"));
  ASSERT_TRUE(native.out.starts_with("cleared after ")) << native.out;

  served_.Write("01-first-drop.txt", room);
  served_.Write("edit.script", script);
  auto page = Open("edit.html?room=test/01-first-drop.txt&script=test/edit.script&fast=1");
  EXPECT_EQ(page->Evaluate("document.getElementById('play-outcome').textContent") + "\n",
            native.out.substr(0, native.out.find('\n') + 1));
  EXPECT_EQ(page->Evaluate("document.getElementById('solution').hidden"), "false");
  EXPECT_EQ(page->Evaluate("document.getElementById('solution-link').download"),
            "01-first-drop.solution");
  EXPECT_EQ(LinkedBytes(*page, "solution-link"), solution);
  // The play the page kept replays as qroomtool play plays it.
  native.dir.Write("page.solution", LinkedBytes(*page, "solution-link"));
  const test::ProgramResult replay = test::RunProgram(
      test::PlayProgram("qroomtool"), {"play", "01-first-drop.txt", "--script", "page.solution"},
      native.dir.path());
  EXPECT_EQ(replay.exitStatus, 0) << replay.err;
  EXPECT_TRUE(native.out.starts_with(replay.out.substr(0, replay.out.find('\n')))) << replay.out;
}

// The view after a script's edits, as the canvas shows it, is the native
// editor's shot of the same edits, pixel for pixel.
TEST_F(WebEdit, TheViewIsTheNativeEditorsPicture) {
  const std::string room = Text(test::ReadFileBytes(kRooms / "08-gem-cutter.txt"));
  const std::string script =
      "1 mouse 300 190\n2 key Right\n3 key Up\n4 key 3\n5 key L\n6 key 7\n7 key '\n"
      "8 key K\n9 key Tab\n12 shot view.png\n";
  NativeEdit native;
  RunNativeEdit(native, "08-gem-cutter.txt", room, script);
  IndexedImage shot;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng((native.dir / "view.png").string(), shot, error)) << error;

  served_.Write("08-gem-cutter.txt", room);
  served_.Write("edit.script", script);
  auto page = Open("edit.html?room=test/08-gem-cutter.txt&script=test/edit.script&fast=1");
  const std::vector<uint8_t> rgba = test::FromBase64(page->Evaluate(
      "(() => { const c = document.getElementById('screen'); const d = c.getContext('2d')"
      ".getImageData(0, 0, 320, 200).data; let s = ''; for (let i = 0; i < d.length; i += 0x8000)"
      " s += String.fromCharCode(...d.subarray(i, i + 0x8000)); return btoa(s); })()"));
  ASSERT_EQ(rgba.size(), 320u * 200 * 4);
  int differing = 0, lit = 0;
  for (int i = 0; i < 320 * 200; ++i) {
    const auto& colour = shot.palette[shot.pixels[i]];
    if (colour != std::array<uint8_t, 3>{0, 0, 0}) ++lit;
    if (rgba[i * 4] != colour[0] || rgba[i * 4 + 1] != colour[1] || rgba[i * 4 + 2] != colour[2]) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lit, 5000);  // a picture, not an empty screen
}

// A live page: the panels act between the editor's frames, so each act is
// waited for until the page shows its effect.
class LiveEdit : public WebEdit {
 protected:
  void Load(const std::string& name, const std::string& bytes) {
    served_.Write(name, bytes);
    page_.reset();  // one browser at a time on the profile
    page_ = Open("edit.html?room=test/" + name);
    ASSERT_EQ(RoomText(*page_), bytes);
  }
  // A control of the page clicked, and the frames let run.
  void Click(const std::string& selector) {
    page_->Evaluate("document.querySelector(" + test::JsonString(selector) + ").click()");
    Settle();
  }
  void SetField(const std::string& id, const std::string& value) {
    page_->Evaluate("(() => { const f = document.getElementById(" + test::JsonString(id) +
                    "); f.value = " + test::JsonString(value) +
                    "; f.dispatchEvent(new Event('change')); })()");
    Settle();
  }
  // Until the page has shown what its last act did.
  void Settle() { page_->Evaluate("new Promise((done) => setTimeout(done, 150))"); }
  std::string Field(const std::string& id) {
    return page_->Evaluate("document.getElementById(" + test::JsonString(id) + ").textContent");
  }
  // The page loaded again, as after a closed tab (the old page is ready
  // until the new one replaces it).
  void Reload() {
    page_->Evaluate("(() => { document.body.classList.remove('ready'); location.reload(); })()");
    ASSERT_TRUE(page_->WaitFor(kReady, 60));
  }
  bool Unsaved() { return page_->Evaluate("document.getElementById('unsaved').hidden") == "false"; }

  std::unique_ptr<test::DevTools> page_;
};

// Where the middle of screen pixel (x, y) of the view is on the page.
std::pair<double, double> ViewPoint(test::DevTools& page, int x, int y) {
  const std::string rect = page.Evaluate(
      "(() => { const r = document.getElementById('screen').getBoundingClientRect(); "
      "return [r.left, r.top, r.width, r.height].join(' '); })()");
  double left = 0, top = 0, width = 0, height = 0;
  std::sscanf(rect.c_str(), "%lf %lf %lf %lf", &left, &top, &width, &height);
  return {left + (x + 0.5) * width / 320, top + (y + 0.5) * height / 200};
}

TEST_F(LiveEdit, PanelsAndTheMouseMakeTheEditsOfTheNativeKeys) {
  test::FixtureRoom room;
  room.blocks = {{2, 5, 2, '3', false, 9}, {0, 0, 0}};
  Load("panels.txt", room.Text());
  // In hand: a block of kind 5, group 20, with an item; put in cell
  // (1, 2, 3) from the panel, then by a click in the middle of the view.
  Click("#palette [data-kind='5']");
  Click("#groups [data-group='20']");
  Click("#item");
  SetField("cursor-x", "1");
  SetField("cursor-y", "2");
  SetField("cursor-z", "3");
  Click("#place");
  const auto [px, py] = ViewPoint(*page_, 160, 100);
  page_->MovePointer(px, py);
  // Let go at once: a button held over three ticks of the timer is a
  // drag, as a page kept busy may make it; then it is clicked again.
  const std::string placed = RoomText(*page_);
  for (int attempt = 0; attempt < 5 && RoomText(*page_) == placed; ++attempt) {
    page_->Button(px, py, true);
    page_->Button(px, py, false);
    Settle();
  }
  // The same as the keys: the cursor to the cell, the group, the kind,
  // the item; the right click selects the cell in front of what it hits.
  NativeEdit native;
  RunNativeEdit(native, "panels.txt", room.Text(),
                "3 key J\n4 key U\n5 key G\n6 key Backspace\n"
                "7 key Backspace\n8 key 2\n9 key 0\n10 key Enter\n11 key 5\n12 key '\n"
                "13 mouse 160 100\n14 press right\n15 release right\n16 key G\n"
                "17 key Backspace\n18 key Backspace\n19 key 2\n20 key 0\n21 key Enter\n"
                "22 key 5\n23 key '\n24 key Ctrl+S\n");
  EXPECT_EQ(RoomText(*page_), native.saved);
  EXPECT_TRUE(Unsaved());
}

// The native editor's keys, typed in the view, make the native edits;
// typed in a field, they are the field's.
TEST_F(LiveEdit, TheEditorsKeysWorkInTheView) {
  test::FixtureRoom room;
  room.blocks = {{1, 1, 1}};
  Load("keys.txt", room.Text());
  page_->Evaluate("document.getElementById('screen').focus()");
  for (const char* key : {"J", "9", "'", "+", "U", "C"}) {
    page_->Key(key);
    Settle();
  }
  NativeEdit native;
  RunNativeEdit(native, "keys.txt", room.Text(),
                "1 key J\n2 key 9\n3 key '\n4 key +\n5 key U\n6 key C\n7 key Ctrl+S\n");
  EXPECT_EQ(RoomText(*page_), native.saved);
  const std::string edited = RoomText(*page_);
  page_->Evaluate("document.getElementById('h-0').focus()");
  page_->Key("7");
  Settle();
  EXPECT_EQ(RoomText(*page_), edited);
}

// A drag with a block in hand fills the cells it passes over in one
// plane, one edit each.
TEST_F(LiveEdit, ADragWithABlockInHandFillsARow) {
  test::FixtureRoom room;
  room.blocks = {{0, 0, 0}};
  const std::string original = room.Text();
  Load("row.txt", original);
  Click("#palette [data-kind='2']");
  const auto [fromX, fromY] = ViewPoint(*page_, 100, 100);
  const auto [toX, toY] = ViewPoint(*page_, 230, 100);
  page_->MovePointer(fromX, fromY);
  page_->Button(fromX, fromY, true);
  for (int step = 1; step <= 20; ++step) {
    page_->MovePointer(fromX + (toX - fromX) * step / 20, fromY);
    page_->Evaluate("new Promise((done) => setTimeout(done, 40))");
  }
  page_->Button(toX, toY, false);
  Settle();
  const int blocks = std::stoi(Field("blocks"));
  EXPECT_GE(blocks, 4) << RoomText(*page_);
  // The blocks filled all lie in one plane of cells (rows z = 5 to 0 of
  // each layer y, columns x).
  const std::string text = RoomText(*page_);
  std::vector<std::array<int, 3>> filled;
  int row = 0;
  size_t at = 0;
  for (int line = 0; line < 10; ++line) at = text.find('\n', at) + 1;
  for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1, ++row) {
    if (end - at < 14 || text[at] != ' ') {
      --row;
      continue;
    }
    for (int x = 0; x < 6; ++x) {
      if (text[at + 2 + 2 * x] == '2') filled.push_back({x, row / 6, 5 - row % 6});
    }
  }
  EXPECT_EQ(static_cast<int>(filled.size()), blocks - 1) << text;
  bool onePlane = false;
  for (int axis = 0; axis < 3; ++axis) {
    onePlane |= std::all_of(filled.begin(), filled.end(),
                            [&](const auto& c) { return c[axis] == filled[0][axis]; });
  }
  EXPECT_TRUE(onePlane) << text;
  for (int i = 1; i < blocks; ++i) Click("#undo");
  EXPECT_EQ(RoomText(*page_), original);
}

TEST_F(LiveEdit, HeaderFieldsRefuseWhatTheRoomFileCannotHold) {
  test::FixtureRoom room;
  room.blocks = {{1, 1, 1}};
  Load("header.txt", room.Text());
  // What is taken is written as the file writes it.
  const struct {
    int field;
    std::string value;
    std::string written;  // empty: refused
  } cases[] = {
      {1, "1x", ""},
      {1, "300", ""},
      {1, "7", "7"},
      {2, "abc", ""},
      {2, "-1", ""},
      {2, "0", "0"},
      {3, "0.5.1", ""},
      {3, "1e39", ""},
      {3, "-0.25", "-0.25"},
      {4, "", ""},
      {4, "2.5e1", "25"},
      {0, std::string(41, 'n'), ""},
      {0, "A fine name", "A fine name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.value);
    const std::string before = RoomText(*page_);
    SetField("h-" + std::to_string(c.field), c.value);
    const std::string why = Field("why-" + std::to_string(c.field));
    const std::string after = RoomText(*page_);
    if (c.written.empty()) {
      EXPECT_NE(why, "");
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(why, "");
      // The header's lines: name, colour, note, start, radius, bounce, note, push.
      constexpr int kLineOf[] = {0, 1, 4, 5, 7};
      size_t at = 0;
      for (int i = 0; i < kLineOf[c.field]; ++i) at = after.find('\n', at) + 1;
      EXPECT_EQ(after.substr(at, after.find_first_of("\r\n", at) - at), c.written);
      // What the page writes, the room file reads.
      test::TempDir dir;
      dir.Write("header.txt", after);
      EXPECT_EQ(
          test::RunProgram(test::PlayProgram("qroomtool"), {"check", "header.txt"}, dir.path())
              .exitStatus,
          0);
    }
  }
}

// The room opened keeps its bytes (line ends, spacing); the download is
// the room as it stands; undo back to the start gives the file back.
TEST_F(LiveEdit, UndoToTheStartGivesTheFilesBytesAndTheDownloadIsTheRoom) {
  test::FixtureRoom room;
  room.blocks = {{3, 3, 3, '2'}, {0, 5, 0, 'C', true, 17}};
  const std::string original = room.Text();
  Load("exact.txt", original);
  Click("#palette [data-kind='9']");
  SetField("cursor-x", "4");
  Click("#place");
  SetField("h-0", "Renamed");
  Click("#walls .tile:nth-of-type(3)");
  Click("#set-start");
  const std::string edited = RoomText(*page_);
  EXPECT_NE(edited, original);
  EXPECT_TRUE(Unsaved());
  Click("#download");
  EXPECT_EQ(page_->Evaluate("document.getElementById('download-link').download"), "exact.txt");
  EXPECT_EQ(Text(test::FromBase64(page_->Evaluate(
                "fetch(document.getElementById('download-link').href).then((r) => r.arrayBuffer())"
                ".then((b) => btoa(String.fromCharCode(...new Uint8Array(b))))"))),
            edited);
  for (int i = 0; i < 10 && RoomText(*page_) != original; ++i) Click("#undo");
  EXPECT_EQ(RoomText(*page_), original);
  EXPECT_FALSE(Unsaved());
  Click("#redo");
  EXPECT_NE(RoomText(*page_), original);
}

TEST_F(LiveEdit, AReloadOffersTheDraftBack) {
  const std::string original = Text(test::ReadFileBytes(kRooms / "05-hard-knocks.txt"));
  Load("05-hard-knocks.txt", original);
  Click("#palette [data-kind='4']");
  Click("#place");
  SetField("h-4", "18");
  const std::string edited = RoomText(*page_);
  ASSERT_NE(edited, original);
  Reload();
  EXPECT_EQ(Problems(*page_), "");
  EXPECT_EQ(page_->Evaluate("document.getElementById('draft').hidden"), "false");
  EXPECT_EQ(RoomText(*page_), original);  // the address's room, until the draft is taken
  Click("#draft-restore");
  EXPECT_EQ(RoomText(*page_), edited);
  EXPECT_TRUE(Unsaved());
  // Saved, the draft is the file: nothing more is offered.
  Click("#save");
  EXPECT_FALSE(Unsaved());
  Reload();
  EXPECT_EQ(page_->Evaluate("document.getElementById('draft').hidden"), "true");
}

// Played live in the page (T's button, the keys of the view, the
// debugger's buttons), kept as the solution: the solution plays the room
// to the same end.
TEST_F(LiveEdit, ALiveTestPlayIsKeptAndReplaysAsQroomtoolPlay) {
  const std::string room = Text(test::ReadFileBytes(kRooms / "01-first-drop.txt"));
  Load("01-first-drop.txt", room);
  EXPECT_EQ(page_->Evaluate("document.getElementById('keep-play').disabled"), "true");
  page_->Evaluate("document.getElementById('test-play').click()");
  // Once the play has begun (its caption is the play-test's): keys before
  // it are the editor's.
  ASSERT_TRUE(page_->WaitFor("document.title === 'qroomtool - First Drop'", 10));
  page_->Key("4");  // the push that clears the room
  // The debugger's buttons under the view: frozen, and let go again.
  page_->Evaluate("document.getElementById('freeze').click()");
  EXPECT_TRUE(page_->WaitFor(
      "document.getElementById('position').textContent.startsWith('frozen at frame ')", 10));
  page_->Evaluate("document.getElementById('freeze').click()");
  EXPECT_TRUE(
      page_->WaitFor("document.getElementById('position').textContent.startsWith('frame ')", 10));
  // The end stays on the screen until a key: x, which the game ignores.
  for (int i = 0;
       i < 60 && page_->Evaluate("document.body.classList.contains('playing')") == "true"; ++i) {
    page_->Evaluate("new Promise((done) => setTimeout(done, 500))");
    page_->Key("x");
  }
  const std::string outcome =
      page_->Evaluate("document.getElementById('play-outcome').textContent");
  ASSERT_TRUE(outcome.starts_with("cleared after")) << outcome;
  Settle();
  Click("#keep-play");
  ASSERT_TRUE(page_->WaitFor("!document.getElementById('solution').hidden", 10));
  test::TempDir dir;
  fs::copy_file(test::PlayProgram("sprites.csp"), dir / "sprites.csp");
  dir.Write("01-first-drop.txt", room);
  dir.Write("live.solution", LinkedBytes(*page_, "solution-link"));
  const test::ProgramResult replay =
      test::RunProgram(test::PlayProgram("qroomtool"),
                       {"play", "01-first-drop.txt", "--script", "live.solution"}, dir.path());
  EXPECT_EQ(replay.exitStatus, 0) << replay.err;
  const std::string line = replay.out.substr(0, replay.out.find('\n'));
  EXPECT_TRUE(line.starts_with("cleared after ")) << line;
  EXPECT_TRUE(outcome.starts_with(line)) << outcome << " / " << line;
}

// Solve in the page is qroomtool solve: the same lines (but for the time
// it took) and the same script; the script watched plays to its end; a
// search that finds nothing lists the blocks it never hit, to select.
TEST_F(LiveEdit, SolveFindsWhatQroomtoolSolveFinds) {
  const std::string room = Text(test::ReadFileBytes(kRooms / "08-gem-cutter.txt"));
  Load("08-gem-cutter.txt", room);
  test::TempDir dir;
  fs::copy_file(test::PlayProgram("sprites.csp"), dir / "sprites.csp");
  dir.Write("08-gem-cutter.txt", room);
  const test::ProgramResult native = test::RunProgram(
      test::PlayProgram("qroomtool"),
      {"solve", "08-gem-cutter.txt", "--out", "08-gem-cutter.solution"}, dir.path());
  ASSERT_EQ(native.exitStatus, 0) << native.err;

  Click("#solve");
  ASSERT_TRUE(page_->WaitFor("!document.getElementById('solve-outcome').hidden", 120));
  const std::string said = Field("solve-outcome");
  // "cleared after 447 frames with 7 keys (58410 states searched in 0.1 s)"
  const auto untimed = [](const std::string& lines) {
    const size_t from = lines.find(" searched in "), to = lines.find(" s)\n");
    if (from == std::string::npos || to == std::string::npos) return lines;
    return lines.substr(0, from) + lines.substr(to + 2);
  };
  EXPECT_EQ(untimed(said + "\n"), untimed(native.out));
  EXPECT_EQ(Field("solve-progress"), "found");
  Click("#solve-keep");
  ASSERT_TRUE(page_->WaitFor("!document.getElementById('solution').hidden", 10));
  EXPECT_EQ(LinkedBytes(*page_, "solution-link"), Text(dir.Read("08-gem-cutter.solution")));

  Click("#solve-watch");
  ASSERT_TRUE(page_->WaitFor(
      "document.getElementById('play-outcome').textContent.startsWith('cleared after')", 60));
  ASSERT_TRUE(page_->WaitFor("!document.body.classList.contains('playing')", 10));

  // A room that nothing clears: pushes that do not push.
  test::FixtureRoom still;
  still.blocks = {{0, 0, 0, 'F'}};
  still.push = "0";
  Load("still.txt", still.Text());
  Click("#solve");
  ASSERT_TRUE(page_->WaitFor("!document.getElementById('solve-outcome').hidden", 120));
  EXPECT_EQ(Field("solve-progress"), "nothing clears") << Field("solve-outcome");
  EXPECT_EQ(page_->Evaluate("document.querySelector('#never-hit li').textContent"),
            "never hit: block F at cell 0 0 0");
  Click("#never-hit button");
  EXPECT_EQ(page_->Evaluate("['x', 'y', 'z'].map((a) => "
                            "document.getElementById('cursor-' + a).value).join('')"),
            "000");
}

// Opened from a file chosen, the room's bytes are the file's; its link
// opens the same bytes in another editor, and plays them on the play page.
TEST_F(LiveEdit, AChosenFileOpensAndItsLinkOpensItAgain) {
  const std::string room = Text(test::ReadFileBytes(kRooms / "13-wanderers.txt"));
  page_ = Open("edit.html");
  EXPECT_EQ(Field("file-name"), "new-room.txt");
  browser_.Write("my room.txt", room);
  ASSERT_TRUE(page_->ChooseFile("file", browser_ / "my room.txt"));
  ASSERT_TRUE(
      page_->WaitFor("document.getElementById('file-name').textContent === 'my_room.txt'", 30));
  EXPECT_EQ(RoomText(*page_), room);
  Click("#make-link");
  const std::string edit = page_->Evaluate("document.getElementById('edit-link').value");
  const std::string play = page_->Evaluate("document.getElementById('play-link').value");
  ASSERT_TRUE(edit.starts_with(server_.Url("edit.html#room="))) << edit;
  EXPECT_EQ(play, server_.Url("index.html") + edit.substr(edit.find('#')));
  page_.reset();
  page_ = Open(edit.substr(server_.Url("").size()));
  EXPECT_EQ(RoomText(*page_), room);
  EXPECT_EQ(Field("file-name"), "link.txt");
}

}  // namespace
}  // namespace qrk
