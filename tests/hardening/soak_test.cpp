// Every shipped room under qroomtool play for a long stretch of game time,
// driven by a random script: pushes, turns, pauses, pointer moves, drags
// and clicks on walls, arrows and boxes. A room that gets cleared is played
// again with the next seed until the time is reached. Each run must end
// cleanly with a sound state: the count of blocks left agrees with the
// block cells, the ball's place and speed are numbers, the push set holds
// only the six directions, and the wall marks are the room file's. The
// sanitizer build runs this over the programs it built. The script of a
// failed run is kept in the build directory's soak-failures/, to replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tests/support/random_script.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

constexpr int kFrameTime = 2;  // hundredths of a second, qroomtool play's default
constexpr int64_t kGameTime = int64_t{QRK_SOAK_MINUTES} * 60 * 100;

// The values of a field of qroomtool play's state file, whose fields stand
// one a line; a number written as null (not finite) is reported as NaN.
std::vector<double> Field(const std::string& json, const std::string& name) {
  const size_t at = json.find("\n  \"" + name + "\": ");
  if (at == std::string::npos) return {};
  const size_t start = json.find(':', at) + 1, end = json.find('\n', start);
  std::string text = json.substr(start, end - start);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '[' || c == ']' || c == ','; }, ' ');
  std::vector<double> values;
  std::istringstream words(text);
  for (std::string w; words >> w;)
    values.push_back(w == "null" ? NAN : std::strtod(w.c_str(), nullptr));
  return values;
}

void ExpectSoundState(const std::string& json, const GameState& room) {
  const std::vector<double> codes = Field(json, "cellCodes");
  ASSERT_EQ(codes.size(), static_cast<size_t>(kCells));
  const auto blocks = std::count_if(codes.begin(), codes.end(), [](double c) { return c >= 192; });
  EXPECT_EQ(Field(json, "blocksLeft"), std::vector<double>{static_cast<double>(blocks)});
  for (const char* vector : {"ballPos", "ballVel"}) {
    const std::vector<double> v = Field(json, vector);
    ASSERT_EQ(v.size(), 3u) << vector;
    for (double x : v) EXPECT_TRUE(std::isfinite(x)) << vector;
  }
  const std::vector<double> pushSet = Field(json, "pushSet");
  ASSERT_EQ(pushSet.size(), 1u);
  EXPECT_LE(pushSet[0], 63);
  const std::vector<double> marks = Field(json, "wallMarks");
  EXPECT_TRUE(std::equal(marks.begin(), marks.end(), room.wallMarks.begin(), room.wallMarks.end()));
}

// One run's output: a clean end after at most the frames asked for, and a
// sound state. shown: the frames it showed.
void ExpectCleanRun(const test::ProgramResult& play, int64_t frames, const std::string& state,
                    const GameState& room, int64_t& shown) {
  EXPECT_EQ(play.err, "");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(play.out, m,
                               std::regex("(cleared|stopped|ball lost|ball at rest|button "
                                          "held|play repeats) after ([0-9]+) frames\n")))
      << play.out;
  EXPECT_EQ(play.exitStatus, m[1] == "cleared" ? 0 : 1) << play.err;
  shown = std::stoll(m[2]);
  EXPECT_LE(shown, frames);
  ExpectSoundState(state, room);
}

void KeepForReplay(const test::TempDir& dir, const std::filesystem::path& room, int run,
                   std::vector<std::string> args) {
  const std::filesystem::path kept = std::filesystem::path(QRK_BINARY_DIR) / "soak-failures" /
                                     (room.stem().string() + "-run" + std::to_string(run) + ".txt");
  std::filesystem::create_directories(kept.parent_path());
  std::filesystem::copy_file(dir / "script.txt", kept,
                             std::filesystem::copy_options::overwrite_existing);
  std::replace(args.begin(), args.end(), std::string("script.txt"), kept.string());
  std::replace(args.begin(), args.end(), std::string("state.json"), kept.string() + ".json");
  std::string command = "cd " + test::PlayProgram("").string() + " && ./qroomtool";
  for (const std::string& a : args) command += " " + a;
  ADD_FAILURE() << "to replay: " << command;
}

class Soak : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(Soak, LongRandomPlayKeepsTheStateSound) {
  const std::filesystem::path room = GetParam();
  auto start = std::make_unique<GameState>();
  ASSERT_TRUE(ReadRoomFile(*start, room.string()));
  std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>{}(room.filename().string())));
  test::TempDir dir;
  dir.Write("sprites.csp", test::ReadFileBytes(test::PlayProgram("sprites.csp")));
  int64_t played = 0;
  for (int run = 1; played < kGameTime; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const int64_t frames = (kGameTime - played + kFrameTime - 1) / kFrameTime;
    dir.Write("script.txt", test::RandomScript(random, frames));
    std::vector<std::string> args{"play",     room.string(), "--seed",       std::to_string(run),
                                  "--script", "script.txt",  "--max-frames", std::to_string(frames),
                                  "--state",  "state.json"};
    if (run % 2 == 0) args.push_back("-me");
    const test::ProgramResult play =
        test::RunProgram(test::PlayProgram("qroomtool"), args, dir.path());
    const std::vector<uint8_t> state = dir.Read("state.json");
    int64_t shown = 0;
    ExpectCleanRun(play, frames, std::string(state.begin(), state.end()), *start, shown);
    if (HasFailure()) return KeepForReplay(dir, room, run, args);
    played += std::max<int64_t>(shown, 1) * kFrameTime;
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedRooms, Soak, ::testing::ValuesIn(test::ShippedRooms()),
                         [](const ::testing::TestParamInfo<std::filesystem::path>& info) {
                           std::string name = info.param.stem().string();
                           std::replace(name.begin(), name.end(), '-', '_');
                           return "Room" + name;
                         });

}  // namespace
}  // namespace qrk
