// qroomtool solve through the built program: what it prints, the script it
// writes and how qroomtool play replays it, what it says when it finds
// nothing, its exit statuses, and the report.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk::test {
namespace {

class SolveCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(PlayProgram("sprites.csp"), dir_ / "sprites.csp");
  }
  ProgramResult Tool(std::vector<std::string> args) {
    return RunProgram(PlayProgram("qroomtool"), args, dir_.path());
  }
  std::string Text(const std::string& file) const {
    const std::vector<uint8_t> bytes = dir_.Read(file);
    return {bytes.begin(), bytes.end()};
  }
  TempDir dir_;
};

FixtureRoom OnePushRoom() {
  FixtureRoom room;
  room.blocks = {{2, 3, 2}, {2, 5, 2}};  // below the ball
  return room;
}

TEST_F(SolveCommand, WritesAScriptThatPlayReplaysToTheSameFrame) {
  dir_.Write("room.txt", OnePushRoom().Text());
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"-me", "--no-mouse", "--seed", "3", "--frame-time", "3"}}) {
    std::vector<std::string> args = {"solve", "room", "--out", "room.solution", "--jobs", "2"};
    args.insert(args.end(), options.begin(), options.end());
    const ProgramResult solved = Tool(args);
    EXPECT_EQ(solved.exitStatus, 0) << solved.err;
    std::smatch m;
    const std::string out = solved.out;
    ASSERT_TRUE(std::regex_match(out, m,
                                 std::regex("cleared after ([0-9]+) frames with ([0-9]+) keys? "
                                            "\\([0-9]+ states searched in [0-9]+\\.[0-9] s\\)\n")))
        << out;
    // The header says how to replay it.
    const std::string script = Text("room.solution");
    std::smatch replay;
    ASSERT_TRUE(std::regex_search(script, replay,
                                  std::regex("\n# Replay: qroomtool (play room.txt [^\n]*) "
                                             "--script FILE\n")))
        << script;
    std::istringstream words(replay[1].str());
    std::vector<std::string> play;
    for (std::string w; words >> w;) play.push_back(w);
    play.insert(play.end(), {"--script", "room.solution"});
    const ProgramResult played = Tool(play);
    EXPECT_EQ(played.out, "cleared after " + m[1].str() + " frames\n") << script;
    EXPECT_EQ(played.exitStatus, 0);
    for (const std::string& name : dir_.Names()) EXPECT_EQ(name.find(".part"), std::string::npos);
  }
}

TEST_F(SolveCommand, SaysWhatItLearntWhenNothingClears) {
  FixtureRoom room = OnePushRoom();
  room.push = "0";
  dir_.Write("stuck.txt", room.Text());
  const ProgramResult r = Tool({"solve", "stuck.txt", "--jobs", "2", "--out", "stuck.solution"});
  EXPECT_EQ(r.exitStatus, 1);
  const std::vector<std::string> lines = r.OutLines();
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_TRUE(
      std::regex_match(lines[0], std::regex("no clearing script found in [0-9]+\\.[0-9] s")))
      << lines[0];
  EXPECT_EQ(lines[1], "never hit: block 1 at cell 2 3 2");
  EXPECT_EQ(lines[2], "never hit: block 1 at cell 2 5 2");
  EXPECT_EQ(lines[3], "fewest blocks left: 2, as the room starts");
  EXPECT_FALSE(dir_.Exists("stuck.solution"));
}

TEST_F(SolveCommand, TroubleIsRefusedBeforeTheSearch) {
  dir_.Write("room.txt", OnePushRoom().Text());
  FixtureRoom bad = OnePushRoom();
  bad.radius = 10;
  std::string text = bad.Text();
  text.replace(text.find("\r\n10\r\n"), 6, "\r\nten\r\n");
  dir_.Write("bad.txt", text);
  ProgramResult r = Tool({"solve", "bad.txt"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_NE(r.err.find("bad.txt:5:"), std::string::npos) << r.err;
  r = Tool({"solve", "room.txt", "--out", "no/such/folder/room.solution"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("no/such/folder/room.solution"), std::string::npos) << r.err;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"solve"},
                                               {"solve", "room.txt", "--jobs", "0"},
                                               {"solve", "room.txt", "room.txt"},
                                               {"solve", "room.txt", "--budget"}}) {
    r = Tool(args);
    EXPECT_EQ(r.exitStatus, 2) << args.size();
    EXPECT_NE(r.err.find("Usage: qroomtool solve"), std::string::npos) << r.err;
  }
}

TEST_F(SolveCommand, ReportsEveryRoomWithItsSolutionBeside) {
  dir_.Write("room.txt", OnePushRoom().Text());
  dir_.Write("room.solution", "10 key 4\n");
  FixtureRoom stuck = OnePushRoom();
  stuck.push = "0";
  dir_.Write("stuck.txt", stuck.Text());
  const ProgramResult r = Tool({"solve", "--report", "--jobs", "2", "room.txt", "stuck"});
  EXPECT_EQ(r.exitStatus, 1);
  const std::vector<std::string> lines = r.OutLines();
  ASSERT_EQ(lines.size(), 2u) << r.out;
  EXPECT_TRUE(
      std::regex_match(lines[0], std::regex("room.txt: cleared after [0-9]+ frames with 1 key "
                                            "\\(.*\\); its solution: cleared after [0-9]+ frames")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("stuck.txt: no clearing script found .*")))
      << lines[1];
}

}  // namespace
}  // namespace qrk::test
