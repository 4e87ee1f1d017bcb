// The editor's session on the headless machine: what it says on its status
// line after a test-play and the keys around it, as the window shows it.
#include "editor/edit_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_frame.h"
#include "editor/room_document.h"
#include "pack/sprite_archive.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/play_scene.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

// A new room in a folder of its own, with no script: each test-play ends
// at once, as when its window is closed.
struct SessionFixture {
  SessionFixture() {
    const std::string text = test::NewRoomText();
    g = test::ReadRoom(text);
    doc.name = (dir / "room.txt").string();
    player.settings.spriteArchive = test::PlayProgram("sprites.csp").string();
    EXPECT_TRUE(TryLoadSprites(scene.memory.banks, player.settings.spriteArchive.c_str()).ok());
    session = std::make_unique<EditSession>(machine, doc, text, *g, scene, player);
  }

  // The room's line as the column beside the room shows it.
  std::vector<std::string> Shown() { return RoomLineRows(session->Editor().StatusLines()[2]); }
  void Key(BiosKey key) {
    session->Do(session->Editor().Key(key));
    session->Editor().UpdateView();
  }

  test::TempDir dir;
  HeadlessBackend backend{HeadlessOptions{}};
  Machine machine{backend};
  HeadlessBackend consoleBackend{HeadlessOptions{}};
  Machine console{consoleBackend};
  TestPlayer player{console, {}, (dir / "room.solution").string()};
  RoomDocument doc;
  PlayScene scene;
  std::unique_ptr<GameState> g;
  std::unique_ptr<EditSession> session;
};

// The column beside the room is narrow: what the editor says there after
// a key must fit it whole, or the user loses the part that says why.
TEST(EditSession, WhatItSaysFitsTheColumnBesideTheRoom) {
  SessionFixture f;
  // Whole, or with the words that matter shown (a file name may be cut).
  auto fits = [&](const char* after, const std::string& words = "") {
    const std::string said = f.session->Editor().StatusLines()[2];
    std::string shown;
    for (const std::string& row : f.Shown()) shown += (shown.empty() ? "" : " ") + row;
    if (words.empty()) {
      EXPECT_EQ(shown, said) << after;
    } else {
      EXPECT_TRUE(shown.starts_with(words)) << after << ": " << shown;
    }
  };
  f.Key({' ', ScanCode::kNone});
  fits("Space with no wall tile selected");

  f.Key({'l', ScanCode::kNone});
  f.session->PlayFrom(f.session->Editor().Cursor());
  f.Key({'r', ScanCode::kNone});
  fits("R after a play from the cursor");

  f.Key({'t', ScanCode::kNone});
  f.Key({'r', ScanCode::kNone});
  fits("R with the room not saved", "room unsaved; kept");
  ASSERT_TRUE(f.dir.Exists("room.solution"));

  f.Key({'1', ScanCode::kNone});
  f.session->Do(EditorRequest::kKeepPlayAnyway);
  fits("R with the room changed since the play", "room changed since; kept");

  f.session->PlayFrom(f.session->Editor().Cursor());
  fits("Ctrl+T on a block", "not played: the cursor is in a block");
}

}  // namespace
}  // namespace qrk
