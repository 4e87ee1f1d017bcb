// The room editor's costs: its picture (the play-test's frame with the
// cursor and the status lines) against the frame it is built on, and one
// edit, from the key to the file's text rewritten and checked again.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "editor/editor_frame.h"
#include "editor/room_editor.h"
#include "pack/sprite_archive.h"
#include "platform/machine.h"
#include "platform/system_backend.h"
#include "playtest/play_scene.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace qrk {
namespace {

// The editor on a shipped room at its first frame, on the built sprites.
struct Editing {
  SystemBackend backend;
  Machine machine{backend};
  PlayScene scene;
  std::unique_ptr<GameState> g = std::make_unique<GameState>();
  std::unique_ptr<EditedRoom> edited;
  std::unique_ptr<RoomEditor> editor;
  std::string error;

  Editing() {
    const std::string sprites = std::string(QRK_PLAY_DIR) + "/sprites.csp";
    const std::string room = std::string(QRK_SOURCE_DIR) + "/rooms/33-grand-finale.txt";
    std::ifstream in(room, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!TryLoadSprites(scene.memory.banks, sprites.c_str()).ok()) error = "no " + sprites;
    if (!ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
      error = "cannot read " + room;
    }
    ReadyFirstFrame(machine, *g, scene, 1);
    edited = std::make_unique<EditedRoom>(*g, text, text);
    editor = std::make_unique<RoomEditor>(*edited, "room.txt");
    editor->UpdateView();
  }
};

void BM_EditorFrame(benchmark::State& state) {
  Editing e;
  if (!e.error.empty()) {
    state.SkipWithError(e.error.c_str());
    return;
  }
  for (auto _ : state) {
    ComposeEditorFrame(*e.editor, e.scene.Frame());
    benchmark::DoNotOptimize(e.scene.memory.drawPage.data());
  }
}
BENCHMARK(BM_EditorFrame);

// A kind typed into the cursor cell and typed back: two edits, each
// rewriting the file's text and reading it again for the warnings.
void BM_EditorTwoEdits(benchmark::State& state) {
  Editing e;
  if (!e.error.empty()) {
    state.SkipWithError(e.error.c_str());
    return;
  }
  for (auto _ : state) {
    e.editor->Key({'7', ScanCode::kNone});
    e.editor->Key({'.', ScanCode::kNone});
    benchmark::DoNotOptimize(e.editor->Text().data());
  }
}
BENCHMARK(BM_EditorTwoEdits);

}  // namespace
}  // namespace qrk
