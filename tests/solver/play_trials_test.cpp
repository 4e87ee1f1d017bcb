// qroomtool play --seeds and --windows through the built program: a
// script with many seeds said as each seed's own run ends, every key's
// window, and what they refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk::test {
namespace {

class PlayTrials : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(PlayProgram("sprites.csp"), dir_ / "sprites.csp");
    std::filesystem::copy_file(PlayProgram("rooms/13-wanderers.txt"), dir_ / "wander.txt");
    std::filesystem::copy_file(PlayProgram("rooms/13-wanderers.solution"),
                               dir_ / "wander.solution");
  }
  ProgramResult Tool(std::vector<std::string> args) {
    return RunProgram(PlayProgram("qroomtool"), args, dir_.path());
  }
  TempDir dir_;
};

TEST_F(PlayTrials, SeedsSayWhatEachSeedsOwnRunSays) {
  // The search's script of a room of roaming blocks, which is lucky.
  ASSERT_EQ(Tool({"solve", "wander.txt", "--jobs", "2", "--out", "lucky.solution"}).exitStatus, 0);
  const ProgramResult r =
      Tool({"play", "wander.txt", "--script", "lucky.solution", "--seeds", "1-8"});
  std::vector<std::string> failing;
  int cleared = 0;
  for (int seed = 1; seed <= 8; ++seed) {
    const ProgramResult alone =
        Tool({"play", "wander.txt", "--script", "lucky.solution", "--seed", std::to_string(seed)});
    if (alone.exitStatus == 0) {
      ++cleared;
    } else {
      failing.push_back("seed " + std::to_string(seed) + ": " + alone.out);
    }
  }
  ASSERT_FALSE(failing.empty()) << "every seed clears: no luck to show";
  std::string expected = "cleared with " + std::to_string(cleared) + " of 8 seeds\n";
  for (const std::string& f : failing) expected += f;
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.exitStatus, 1);

  // The shipped solution waits for the ball at every key: luck does not
  // come into it.
  const ProgramResult shipped =
      Tool({"play", "wander.txt", "--script", "wander.solution", "--seeds", "1-8"});
  EXPECT_EQ(shipped.out, "cleared with 8 of 8 seeds\n");
  EXPECT_EQ(shipped.exitStatus, 0);
}

TEST_F(PlayTrials, WindowsGiveEveryKeyItsFrames) {
  const ProgramResult r = Tool({"play", "wander.txt", "--script", "wander.solution", "--windows"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  const std::vector<std::string> lines = r.OutLines();
  ASSERT_EQ(lines.size(), 9u) << r.out;  // the end, and its 8 keys
  EXPECT_EQ(lines[0], "cleared after 2841 frames");
  const std::regex window(
      "key [1-6] at frame ([0-9]+): frames ([0-9]+)( or earlier)? to ([0-9]+)( or later)?, "
      "([0-9]+) frames?( or more)? \\(([0-9]+) ms( or more)?\\)");
  for (size_t i = 1; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, window)) << lines[i];
    const int frame = std::stoi(m[1]), first = std::stoi(m[2]), last = std::stoi(m[4]);
    EXPECT_LE(first, frame);
    EXPECT_GE(last, frame);
    EXPECT_EQ(std::stoi(m[6]), last - first + 1);
    EXPECT_EQ(std::stoi(m[8]), (last - first + 1) * 20);  // at 2 hundredths a frame
  }

  dir_.Write("short.solution", "10 key 4\n");
  const ProgramResult stuck = Tool(
      {"play", "wander.txt", "--script", "short.solution", "--windows", "--max-frames", "300"});
  EXPECT_EQ(stuck.out, "stopped after 300 frames: no timing windows, the script does not clear\n");
  EXPECT_EQ(stuck.exitStatus, 1);
}

TEST_F(PlayTrials, RefuseWhatManyRunsCannotDo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"play", "wander.txt", "--seeds", "1-4"},
        {"play", "wander.txt", "--script", "wander.solution", "--seeds", "4-1"},
        {"play", "wander.txt", "--script", "wander.solution", "--seeds", "1-200000"},
        {"play", "wander.txt", "--script", "wander.solution", "--windows", "--png", "a.png"},
        {"play", "wander.txt", "--script", "wander.solution", "--seeds", "1-2", "--window"}}) {
    const ProgramResult r = Tool(args);
    EXPECT_EQ(r.exitStatus, 2) << args.back();
    EXPECT_NE(r.err.find("Usage: qroomtool play"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(dir_.Exists("a.png"));
}

}  // namespace
}  // namespace qrk::test
