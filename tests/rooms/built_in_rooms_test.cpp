// The built-in rooms as the build ships them: the play directory's
// rooms.dat, the room files copied beside it and their solution scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/room_archive.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "room/room_record.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

// The build passes both folders in as macros. The play directory holds what is shipped, the source
// folder what it is compared with.
const fs::path kPlayDir = QRK_PLAY_DIR;
const fs::path kSourceRooms = fs::path(QRK_SOURCE_DIR) / "rooms";

// The base names (no extension) of the source folder's files NN-name.ext, in order.
std::vector<std::string> RoomBases(const std::string& extension) {
  std::vector<std::string> bases;
  // regex_match needs the whole stem to fit, so a file without the two digits and the dash is
  // passed over.
  const std::regex pattern("[0-9][0-9]-[a-z0-9-]+");
  for (const fs::directory_entry& e : fs::directory_iterator(kSourceRooms)) {
    const fs::path p = e.path();
    if (p.extension() == extension && std::regex_match(p.stem().string(), pattern)) {
      bases.push_back(p.stem().string());
    }
  }
  // A directory is listed in no fixed order. Sorting puts the rooms in number order, as the
  // numbers have two digits, and is what the binary searches below rely on.
  std::sort(bases.begin(), bases.end());
  return bases;
}

// Play-directory paths stay short: qroomkit cuts a room file name at 79 characters.
std::string PlayRoom(const std::string& base) { return "rooms/" + base + ".txt"; }

// Runs the program with dir as its working directory, so relative names in args are looked up
// there.
test::ProgramResult RunIn(const fs::path& dir, const std::string& program,
                          const std::vector<std::string>& args) {
  return test::RunProgram(test::PlayProgram(program), args, dir);
}

TEST(BuiltInRooms, ThirtyThreeNumberedRoomsTheFirstTenWithSolutions) {
  const std::vector<std::string> rooms = RoomBases(".txt");
  ASSERT_EQ(rooms.size(), 33u);
  for (size_t i = 0; i < rooms.size(); ++i) {
    // Room i must carry number i + 1, so a gap or a number used twice fails here even when the
    // total is 33.
    EXPECT_EQ(std::stoi(rooms[i].substr(0, 2)), static_cast<int>(i) + 1) << rooms[i];
    EXPECT_TRUE(fs::exists(kPlayDir / PlayRoom(rooms[i]))) << rooms[i];
  }
  const std::vector<std::string> solutions = RoomBases(".solution");
  for (const std::string& s : solutions) {
    EXPECT_TRUE(std::binary_search(rooms.begin(), rooms.end(), s)) << s << " has no room";
  }
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_TRUE(std::binary_search(solutions.begin(), solutions.end(), rooms[i])) << rooms[i];
  }
}

TEST(BuiltInRooms, ArchiveHoldsEveryRoomAsItsFileReads) {
  const std::vector<uint8_t> bytes = test::ReadFileBytes(kPlayDir / kArchiveName);
  const ArchiveScan scan = ScanArchive(bytes);
  EXPECT_EQ(scan.problem, "");
  EXPECT_EQ(scan.count, 33);
  const std::vector<std::string> rooms = RoomBases(".txt");
  // Stops the test on a mismatch, so that scan.blocks[i] below stays within range.
  ASSERT_EQ(scan.blocks.size(), rooms.size());
  for (size_t i = 0; i < rooms.size(); ++i) {
    auto g = std::make_unique<GameState>();
    // The expected record comes from the source file, so an archive built from older room files
    // shows up as a difference.
    ASSERT_TRUE(ReadRoomFile(*g, (kSourceRooms / (rooms[i] + ".txt")).string())) << rooms[i];
    const RoomRecord expected = BuildRoomRecord(*g);
    RoomRecord stored{};
    std::string problem;
    ASSERT_TRUE(UnpackRoom(bytes, scan.blocks[i], stored, problem)) << rooms[i] << ": " << problem;
    EXPECT_TRUE(stored == expected) << "room " << i + 1 << " differs from " << rooms[i];
  }
}

TEST(BuiltInRooms, DeleteKeepsTheBuiltInRoomsAndTakesAnAddedOne) {
  test::TempDir dir;
  const std::vector<uint8_t> archive = test::ReadFileBytes(kPlayDir / kArchiveName);
  dir.Write(kArchiveName, archive);
  // The first and the last built-in room, the two ends of the range that must not be deleted.
  for (const char* n : {"1", "33"}) {
    const test::ProgramResult r = RunIn(dir.path(), "qroomkit", {"-d", n});
    EXPECT_NE(r.out.find(std::string("\nCannot delete room ") + n + "\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(dir.Read(kArchiveName), archive);
  }
  // The refused deletions must not leave the temporary archive behind either.
  EXPECT_FALSE(dir.Exists(kArchiveTempName));

  // A copy of room 33 serves as the added room. Adding it as 34 and deleting it again must give
  // back the archive byte for byte.
  fs::copy_file(kSourceRooms / (RoomBases(".txt").back() + ".txt"), dir / "extra.txt");
  test::ProgramResult r = RunIn(dir.path(), "qroomkit", {"-a", "extra.txt"});
  EXPECT_NE(r.out.find("OK, 'extra.txt' added as room 34\n"), std::string::npos) << r.out;
  r = RunIn(dir.path(), "qroomkit", {"-d", "34"});
  EXPECT_NE(r.out.find("OK, room 34 deleted\n"), std::string::npos) << r.out;
  EXPECT_EQ(dir.Read(kArchiveName), archive);
}

TEST(BuiltInRooms, CheckPassesEveryRoomWithoutWarnings) {
  std::vector<std::string> args = {"check"};
  for (const std::string& room : RoomBases(".txt")) args.push_back(PlayRoom(room));
  const test::ProgramResult r = RunIn(kPlayDir, "qroomtool", args);
  EXPECT_EQ(r.exitStatus, 0);
  const std::vector<std::string> lines = r.OutLines();
  // One line of output per room, args[0] being the word check. This also keeps args[i + 1] below
  // paired with its line.
  ASSERT_EQ(lines.size(), args.size() - 1) << r.out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The whole line has to match, so any text after the block count fails the room.
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(args[i + 1] + ": ok, [0-9]+ blocks")))
        << lines[i];
  }
}

class Solution : public testing::TestWithParam<std::string> {};

TEST_P(Solution, ClearsItsRoomWithTheDefaultOptions) {
  const std::string room = GetParam();
  const test::ProgramResult r = RunIn(
      kPlayDir, "qroomtool", {"play", PlayRoom(room), "--script", "rooms/" + room + ".solution"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("cleared after ")) << r.out << r.err;
}

// gtest calls RoomBases while it registers the tests, before any of them runs; each solution file
// becomes a test of its own, and a new file needs no change here.
INSTANTIATE_TEST_SUITE_P(BuiltInRooms, Solution, testing::ValuesIn(RoomBases(".solution")),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // 07-some-room would become Room07_some_room.
                           std::string name = "Room" + info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The example room of the designer's guide: the code block after its marker.
std::string GuideExampleRoom() {
  std::ifstream in(fs::path(QRK_SOURCE_DIR) / "docs" / "rooms.md");
  const std::string guide{std::istreambuf_iterator<char>(in), {}};
  const size_t marker = guide.find("<!-- example room");
  // The first bare fence after the marker opens the block and the next one closes it. A fence with
  // a language name would not match, as the newline must follow the three backquotes directly.
  const size_t start = guide.find("```\n", marker);
  const size_t end = guide.find("```\n", start + 4);
  // A search that starts from npos finds nothing, so a missing marker also leaves start at npos.
  // The result is then empty, which the test below reports.
  if (marker == std::string::npos || start == std::string::npos || end == std::string::npos) {
    return {};
  }
  // Skips the four characters of the opening fence and keeps the block's last line end.
  return guide.substr(start + 4, end - start - 4);
}

TEST(DesignersGuide, ExampleRoomReadsAndClearsWithKeyFour) {
  const std::string room = GuideExampleRoom();
  ASSERT_FALSE(room.empty());
  auto g = std::make_unique<GameState>();
  ASSERT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(room.data()), room.size()}));
  EXPECT_EQ(g->roomName.View(), "My First Room");
  // Fixes the block count of the guide's example, so an edit there that adds or drops a block is
  // noticed.
  EXPECT_EQ(g->blocksLeft, 8);

  test::TempDir dir;
  dir.Write("my-room.txt", room);
  dir.Write("my-room.solution", "10 key 4\n");
  // The temporary folder starts empty, so the sprite file is put beside the room before the run.
  fs::copy_file(kPlayDir / "sprites.csp", dir / "sprites.csp");
  const test::ProgramResult r =
      RunIn(dir.path(), "qroomtool", {"play", "my-room.txt", "--script", "my-room.solution"});
  EXPECT_TRUE(r.out.starts_with("cleared after ")) << r.out << r.err;
}

}  // namespace
}  // namespace qrk
