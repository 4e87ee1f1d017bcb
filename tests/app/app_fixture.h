#pragma once
// Room files and archives made in the test, and qroomkit run on them in a
// directory of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/room_archive.h"
#include "pack/pack_smallest.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "room/room_record.h"
#include "tests/room/room_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk::test {

using Bytes = std::vector<uint8_t>;

// The fixture room with its name changed, so that rooms can be told apart.
inline std::string RoomText(const std::string& name) {
  std::vector<std::string> lines = RoomLines();
  lines[0] = name;
  return Join(lines);
}

// The block that adding this room text must append.
inline Bytes BlockOf(const std::string& text) {
  auto g = std::make_unique<GameState>();
  EXPECT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
  const RoomRecord record = BuildRoomRecord(*g);
  return PackBlock(record.data(), record.size());
}

// An archive of the given rooms, each named "Room N".
inline Bytes ArchiveOf(int rooms) {
  Bytes archive{static_cast<uint8_t>(rooms ^ kRoomCountMask)};
  for (int i = 1; i <= rooms; ++i) {
    const Bytes block = BlockOf(RoomText("Room " + std::to_string(i)));
    archive.insert(archive.end(), block.begin(), block.end());
  }
  return archive;
}

inline ProgramResult Run(const TempDir& dir, const std::string& program,
                         const std::vector<std::string>& args,
                         const std::vector<std::string>& wrapper = {}) {
  return RunProgram(PlayProgram(program), args, dir.path(), wrapper);
}

inline ProgramResult Qroomkit(const TempDir& dir, const std::vector<std::string>& args,
                              const std::vector<std::string>& wrapper = {}) {
  return Run(dir, "qroomkit", args, wrapper);
}

}  // namespace qrk::test
