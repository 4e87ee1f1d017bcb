#pragma once
// Play-tests to run in the process, as qroomtool play runs them: the
// built-in rooms with their solution scripts, and rooms under random play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/play_script.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tests/support/play_directory.h"
#include "tests/support/random_script.h"

namespace qrk::test {

struct RoomPlay {
  std::string name;
  std::shared_ptr<const GameState> room;  // as read, pushes and sound set
  HeadlessOptions options;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::shared_ptr<GameState> ReadPlayedRoom(const std::filesystem::path& file) {
  auto g = std::make_shared<GameState>();
  EXPECT_TRUE(ReadRoomFile(*g, file.string())) << file;
  g->pushMode = 1;
  g->soundOn = 1;
  return g;
}

inline std::vector<ScriptEvent> ScriptEvents(const std::string& text) {
  PlayScript script = ParsePlayScript(text);
  EXPECT_TRUE(script.ok()) << script.errorLine << ": " << script.error;
  return std::move(script.events);
}

// The built-in rooms, each with its solution script.
inline std::vector<RoomPlay> BuiltInSolutions() {
  std::vector<RoomPlay> plays;
  const std::filesystem::path rooms = std::filesystem::path(QRK_SOURCE_DIR) / "rooms";
  for (const auto& e : std::filesystem::directory_iterator(rooms)) {
    std::filesystem::path room = e.path();
    if (room.extension() != ".solution") continue;
    RoomPlay p{room.stem().string(), nullptr, {}};
    p.options.events = ScriptEvents(ReadText(room));
    p.room = ReadPlayedRoom(room.replace_extension(".txt"));
    plays.push_back(std::move(p));
  }
  std::sort(plays.begin(), plays.end(),
            [](const RoomPlay& a, const RoomPlay& b) { return a.name < b.name; });
  return plays;
}

// Random play of every fifth built-in room for the given frames, with
// several pushes at a time in every other run and without a mouse in every
// third; a shot in some of the frames.
inline std::vector<RoomPlay> RandomPlays(int64_t frames) {
  std::vector<RoomPlay> plays = BuiltInSolutions();
  std::vector<RoomPlay> random;
  std::mt19937 draw(12345);
  for (size_t i = 0; i < plays.size(); i += 5) {
    RoomPlay p = plays[i];
    p.options.events = ScriptEvents(RandomScript(draw, frames));
    for (int64_t f = 1 + static_cast<int64_t>(draw() % 50); f < frames; f += 97) {
      ScriptEvent shot;
      shot.frame = f;
      shot.kind = ScriptEventKind::kShot;
      shot.file = "frame" + std::to_string(f) + ".png";
      p.options.events.push_back(shot);
    }
    std::stable_sort(p.options.events.begin(), p.options.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    p.options.maxFrames = frames;
    p.options.seed = i + 1;
    p.options.mouseInstalled = i % 3 != 0;
    auto room = std::make_shared<GameState>(*p.room);
    room->pushMode = i % 2 == 0 ? 1 : 2;
    p.room = room;
    p.name += " at random";
    random.push_back(std::move(p));
  }
  return random;
}

}  // namespace qrk::test
