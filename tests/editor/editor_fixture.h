#pragma once
// A room editor on a room text, with the view of a play-test's first frame
// and no window, and the built-in rooms' texts.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/room_document.h"
#include "editor/room_editor.h"
#include "mouse/mouse.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/play_setup.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace qrk::test {

// Binary mode keeps line ends as stored, which byte-for-byte comparisons need. A file that does
// not open gives an empty string.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path ShippedRoom(std::string_view name) {
  return std::filesystem::path(QRK_SOURCE_DIR) / "rooms" / name;
}

inline std::vector<std::filesystem::path> ShippedRooms() {
  std::vector<std::filesystem::path> rooms;
  for (const auto& e : std::filesystem::directory_iterator(ShippedRoom(""))) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == ".txt" && std::isdigit(static_cast<unsigned char>(name[0]))) {
      rooms.push_back(e.path());
    }
  }
  // A directory is listed in no fixed order, so sorting makes runs repeatable.
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

inline std::unique_ptr<GameState> ReadRoom(const std::string& text) {
  auto g = std::make_unique<GameState>();
  ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  return g;
}

// The text of a room that is not there yet, as the editor starts it.
inline std::string NewRoomText() {
  auto g = std::make_unique<GameState>();
  std::string text, error;
  StartNewRoom(*g, text, error);
  return text;
}

struct EditorFixture {
  explicit EditorFixture(const std::string& text, const std::string& onDisk) : g(ReadRoom(text)) {
    StartMouseUnit(mouse, machine);
    SetUpPlay(machine, *g, mouse);
    room = std::make_unique<EditedRoom>(*g, text, onDisk);
    editor = std::make_unique<RoomEditor>(*room, "room.txt");
    editor->UpdateView();
  }
  explicit EditorFixture(const std::string& text) : EditorFixture(text, text) {}

  // Each character as a key; the last request.
  EditorRequest Type(std::string_view keys) {
    EditorRequest last = EditorRequest::kNone;
    for (char c : keys) last = Key({static_cast<uint8_t>(c), ScanCode::kNone});
    return last;
  }
  EditorRequest Key(BiosKey key) {
    const EditorRequest r = editor->Key(key);
    editor->UpdateView();
    return r;
  }
  EditorRequest Special(ScanCode scan) { return Key(SpecialKey(scan)); }

  HeadlessBackend backend{HeadlessOptions{}};
  Machine machine{backend};
  MouseUnit mouse{};
  std::unique_ptr<GameState> g;
  std::unique_ptr<EditedRoom> room;
  std::unique_ptr<RoomEditor> editor;
};

}  // namespace qrk::test
