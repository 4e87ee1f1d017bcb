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

// The tool runs with dir_ as its working directory, so the relative names in the arguments and
// those passed to dir_ mean the same files. GoogleTest builds a new fixture for each test, so no
// script or room carries over.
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

// Both blocks stand in the start column, so a single push can clear them; the report test relies
// on this when it expects exactly 1 key.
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
    // No random draws in this room: no word of seeds; its tightest window.
    ASSERT_TRUE(std::regex_match(
        out, m,
        std::regex(
            "cleared after ([0-9]+) frames with ([0-9]+) keys? "
            "\\([0-9]+ states searched in [0-9]+\\.[0-9] s\\)\n"
            "tightest window: key [1-6] at frame [0-9]+: frames [0-9]+( or earlier)? to [0-9]+"
            "( or later)?, [0-9]+ frames?( or more)? \\([0-9]+ ms( or more)?\\)\n")))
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
  // With no push the ball never moves, so both blocks stay and the fewest left is the starting
  // count, 2.
  room.push = "0";
  dir_.Write("stuck.txt", room.Text());
  const ProgramResult r = Tool({"solve", "stuck.txt", "--jobs", "2", "--out", "stuck.solution"});
  // Status 1 means the search ran and found nothing; status 2, in the next test, means the request
  // was refused.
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

// What a search that does not clear found nearest: to --out, as a script
// that stops at the moment it left the fewest blocks.
TEST_F(SolveCommand, WritesTheBestTryOfAFailedSearch) {
  std::filesystem::copy_file(PlayProgram("rooms/04-all-six-ways.txt"), dir_ / "six.txt");
  const ProgramResult r =
      Tool({"solve", "six.txt", "--budget", "3000", "--jobs", "2", "--out", "six.solution"});
  EXPECT_EQ(r.exitStatus, 1);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m,
                                std::regex("\nfewest blocks left: ([0-9]+), at frame ([0-9]+) of "
                                           "the script in six.solution\n$")))
      << r.out;
  const std::string script = Text("six.solution");
  EXPECT_EQ(
      script.rfind("# All Six Ways (six.txt): does not clear. The best try of qroomtool "
                   "solve: " +
                       m[1].str() + " blocks left at frame " + m[2].str() + ", where it stops.\n",
                   0),
      0u)
      << script;
  EXPECT_NE(script.find("\n" + m[2].str() + " stop\n"), std::string::npos) << script;
  const ProgramResult played =
      Tool({"play", "six.txt", "--script", "six.solution", "--state", "six.state"});
  EXPECT_EQ(played.out, "stopped after " + m[2].str() + " frames\n");
  EXPECT_EQ(played.exitStatus, 1);
}

// A room of roaming blocks: the script found with one seed is said with
// how many of seeds 1-100 it clears; with --seeds, one that clears with
// each is found, and play says so.
TEST_F(SolveCommand, SaysHowLuckyAScriptIsAndFindsOneForEverySeed) {
  std::filesystem::copy_file(PlayProgram("rooms/13-wanderers.txt"), dir_ / "wander.txt");
  ProgramResult r = Tool({"solve", "wander.txt", "--jobs", "4"});
  EXPECT_EQ(r.exitStatus, 0);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m,
                                std::regex("\nseeds 1-100: cleared with ([0-9]+) of 100 seeds\n")))
      << r.out;
  EXPECT_LT(std::stoi(m[1].str()), 100);  // the search's script is a lucky one
  r = Tool({"solve", "wander.txt", "--jobs", "4", "--seeds", "1-4", "--out", "wander.solution"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_NE(r.out.find("\nseeds 1-4: cleared with 4 of 4 seeds\n"), std::string::npos) << r.out;
  // Its replay command plays it with each of them.
  const std::string script = Text("wander.solution");
  std::smatch replay;
  ASSERT_TRUE(std::regex_search(
      script, replay,
      std::regex("\n# Replay: qroomtool (play wander.txt --seeds 1-4 [^\n]*)--script FILE\n")))
      << script;
  std::istringstream words(replay[1].str());
  std::vector<std::string> play;
  for (std::string w; words >> w;) play.push_back(w);
  play.insert(play.end(), {"--script", "wander.solution"});
  const ProgramResult played = Tool(play);
  EXPECT_EQ(played.out, "cleared with 4 of 4 seeds\n");
  EXPECT_EQ(played.exitStatus, 0);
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
                                               {"solve", "room.txt", "--budget"},
                                               {"solve", "room.txt", "--seeds", "5-4"},
                                               {"solve", "room.txt", "--seeds", "1-x"}}) {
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
                                            "\\(.*\\), tightest window [0-9]+ frames?( or more)? "
                                            "\\([0-9]+ ms( or more)?\\); its solution: cleared "
                                            "after [0-9]+ frames, tightest window .*")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("stuck.txt: no clearing script found .*")))
      << lines[1];
}

}  // namespace
}  // namespace qrk::test
