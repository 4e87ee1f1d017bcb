// Play-tests run end to end: qroomtool play on fixture rooms with scripts,
// judged by what it prints and by the final state it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk::test {
namespace {

// The text of a field of the state file: what follows its name up to the
// end of its line.
std::string Field(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const size_t at = json.find(key);
  if (at == std::string::npos) return "(no " + name + ")";
  const size_t start = at + key.size();
  size_t end = json.find('\n', start);
  if (end > start && json[end - 1] == ',') --end;
  return json.substr(start, end - start);
}

std::vector<double> Numbers(const std::string& json, const std::string& name) {
  std::string text = Field(json, name);
  std::vector<double> numbers;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p) {
      ++p;
    } else {
      numbers.push_back(v);
      p = end;
    }
  }
  return numbers;
}

double Number(const std::string& json, const std::string& name) {
  const std::vector<double> n = Numbers(json, name);
  return n.size() == 1 ? n[0] : NAN;
}

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A block beside the start cell in +x, and one far away that keeps the room
// from being cleared.
FixtureRoom RoomWithFarBlock() {
  FixtureRoom room;
  room.blocks = {{0, 0, 5}};
  return room;
}

class ScriptedPlay : public ::testing::Test {
 protected:
  struct Outcome {
    ProgramResult result;
    std::string state;
    std::string Line() const { return result.out; }
  };

  void SetUp() override {
    std::filesystem::copy_file(PlayProgram("sprites.csp"), dir_ / "sprites.csp");
  }

  Outcome Play(const FixtureRoom& room, const std::string& script,
               std::vector<std::string> extra = {}) {
    dir_.Write("room.txt", room.Text());
    dir_.Write("play.script", script);
    std::vector<std::string> args = {"play",        "room.txt", "--script",
                                     "play.script", "--state",  "state.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::filesystem::remove(dir_ / "state.json");
    Outcome o;
    o.result = RunProgram(PlayProgram("qroomtool"), args, dir_.path());
    const std::vector<uint8_t> state = dir_.Read("state.json");
    o.state.assign(state.begin(), state.end());
    return o;
  }

  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

TEST_F(ScriptedPlay, TheLastBlockBrokenByAPushEndsThePlayTest) {
  FixtureRoom room;
  room.blocks = {{3, 2, 2}};
  const Outcome o = Play(room, "1 key 2\n", {"--tones", "tones.txt"});
  EXPECT_EQ(o.result.exitStatus, 0) << o.result.err;
  EXPECT_EQ(o.Line(), "cleared after 22 frames\n");
  EXPECT_EQ(Field(o.state, "blocksLeft"), "0");
  EXPECT_EQ(Field(o.state, "pushSet"), "2");
  EXPECT_EQ(Field(o.state, "cellCodes").substr(0, 1), "[");
  // The hit cue sounded, once, 4 ms long.
  const std::vector<uint8_t> tones = dir().Read("tones.txt");
  EXPECT_EQ(std::string(tones.begin(), tones.end()), "420000 5000\n424000 0\n");
}

TEST_F(ScriptedPlay, OnlyAnEscReadLastInAFrameEndsTheLoop) {
  const Outcome o =
      Play(RoomWithFarBlock(), "5 key Esc\n5 key x\n9 key Esc\n9 key Up\n12 key Esc\n");
  EXPECT_EQ(o.Line(), "ended by Esc after 12 frames\n");
}

TEST_F(ScriptedPlay, APauseCountsNoTimeAndSwallowsTheKeyThatEndsIt) {
  // Each frame shown takes 2 hundredths; the first frame finds no time
  // passed. Frames 3 to 9 are the paused ones; the "2" ends the pause and
  // does nothing else.
  const Outcome played = Play(RoomWithFarBlock(), "12 key Esc\n");
  EXPECT_EQ(Field(played.state, "elapsedTime"), "22");
  const Outcome midnight = Play(RoomWithFarBlock(), "12 key Esc\n", {"--clock", "23:59:59.90"});
  EXPECT_EQ(Field(midnight.state, "elapsedTime"), "22");
  const Outcome paused = Play(RoomWithFarBlock(), "3 key p\n10 key 2\n12 key Esc\n");
  EXPECT_EQ(paused.Line(), "ended by Esc after 12 frames\n");
  EXPECT_EQ(Field(paused.state, "elapsedTime"), "6");
  EXPECT_EQ(Field(paused.state, "pushSet"), "0");
  EXPECT_EQ(Field(paused.state, "paused"), "0");
  // A quick click in the view ends the pause too, and pushes nothing.
  const Outcome clicked =
      Play(RoomWithFarBlock(), "3 key p\n10 press left\n11 release left\n14 key Esc\n");
  EXPECT_EQ(clicked.Line(), "ended by Esc after 14 frames\n");
  EXPECT_EQ(Field(clicked.state, "pushSet"), "0");
}

TEST_F(ScriptedPlay, RotationKeysAddUpAndTheLargestTurnsFirst) {
  struct Case {
    const char* script;
    char axis;  // of the frame's rotation
    double angle;
    double pendingX, pendingY;
    const char* keyArrow;
  };
  const Case cases[] = {
      {"1 key Right\n1 key Right\n1 key Esc\n", 'y', 0.2, 0, 0, "1"},
      {"1 key Up\n1 key Right\n1 key Esc\n", 'x', -0.1, 0, 0.1, "1"},  // a tie goes to x
      {"1 key Down\n1 key Left\n1 key Left\n1 key Esc\n", 'y', -0.2, 0.1, 0, "2"},
      {"1 key Home\n1 key PgDn\n1 key PgDn\n1 key Esc\n", 'z', 0.1, 0, 0, "6"},
      {"1 key Ins\n1 key Esc\n", 'y', 3.14159265, 0, 0, "0"},  // a half turn at once
  };
  for (const Case& c : cases) {
    const Outcome o = Play(RoomWithFarBlock(), c.script);
    const std::vector<double> m = Numbers(o.state, "stepRotation");
    ASSERT_EQ(m.size(), 16u) << c.script;
    // Row-vector rotations: x puts sin at (1, 2), y at (0, 2), z at (0, 1).
    const double sine = c.axis == 'x' ? m[6] : c.axis == 'y' ? m[2] : m[1];
    EXPECT_NEAR(sine, std::sin(c.angle), 1e-6) << c.script;
    EXPECT_NEAR(Number(o.state, "pendingRotX"), c.pendingX, 1e-6) << c.script;
    EXPECT_NEAR(Number(o.state, "pendingRotY"), c.pendingY, 1e-6) << c.script;
    EXPECT_EQ(Field(o.state, "keyArrow"), c.keyArrow) << c.script;
  }
}

TEST_F(ScriptedPlay, WhileReversedKeysAndClicksAreMirrored) {
  // The ball breaks the block beside it, which leaves its item (group 28,
  // reverse) behind, and takes the item on its way back in.
  FixtureRoom room = RoomWithFarBlock();
  room.blocks.push_back({3, 2, 2, '1', true, 28});
  const Outcome keys = Play(room, "1 key 2\n150 key 3\n150 key Up\n150 key Esc\n");
  ASSERT_GT(Number(keys.state, "reverseTimer"), 0) << keys.state;
  EXPECT_EQ(Field(keys.state, "pushSet"), "8");  // "3" chose direction 3, not 2
  EXPECT_EQ(Field(keys.state, "keyArrow"), "4");
  EXPECT_NEAR(Numbers(keys.state, "stepRotation")[6], std::sin(0.1), 1e-6);
  const Outcome click =
      Play(room, "1 key 2\n140 mouse 210 183\n141 press left\n142 release left\n150 key Esc\n");
  EXPECT_EQ(Field(click.state, "pushSet"), "8");  // push box 3 chose direction 3
}

TEST_F(ScriptedPlay, MouseClicksPushTowardBoxesAndWalls) {
  struct Case {
    const char* script;
    const char* pushSet;
  };
  const Case cases[] = {
      // Push box 3 (direction 2).
      {"2 mouse 210 183\n3 press left\n4 release left\n8 key Esc\n", "4"},
      // Pressed in box 3 and released in box 4: nothing.
      {"2 mouse 210 183\n3 press left\n4 mouse 240 183\n5 release left\n9 key Esc\n", "0"},
      // The middle of the view: the near -z wall with the left button, the
      // far +z wall behind it with the right one.
      {"2 mouse 160 93\n3 press left\n4 release left\n8 key Esc\n", "16"},
      {"2 mouse 160 93\n3 press right\n4 release right\n8 key Esc\n", "32"},
  };
  for (const Case& c : cases) {
    const Outcome o = Play(RoomWithFarBlock(), c.script);
    EXPECT_EQ(Field(o.state, "pushSet"), c.pushSet) << c.script;
  }
}

TEST_F(ScriptedPlay, ADragTurnsTheRoomAndClicksNothing) {
  std::string script = "2 mouse 120 93\n3 press left\n";
  for (int f = 4; f <= 40; ++f)
    script += std::to_string(f) + " mouse " + std::to_string(120 + 2 * (f - 3)) + " 93\n";
  script += "41 release left\n45 key Esc\n";
  const Outcome still = Play(RoomWithFarBlock(), "45 key Esc\n");
  const Outcome dragged = Play(RoomWithFarBlock(), script);
  EXPECT_GT(Numbers(still.state, "roomAxisX")[0], 0.98);
  EXPECT_LT(Numbers(dragged.state, "roomAxisX")[0], 0.7);  // about a radian about y
  EXPECT_EQ(Field(dragged.state, "pushSet"), "0");
}

TEST_F(ScriptedPlay, AButtonHeldOnAnArrowKeepsTurning) {
  // Arrow 1 (+y) for about 20 ticks of 0.1 radian.
  const Outcome o = Play(RoomWithFarBlock(), "2 mouse 16 175\n3 press left\n60 key Esc\n");
  EXPECT_EQ(Field(o.state, "hoverArrow"), "1");
  EXPECT_EQ(Field(o.state, "activeArrow"), "1");
  EXPECT_LT(Numbers(o.state, "roomAxisX")[0], 0.0);
}

TEST_F(ScriptedPlay, AClickOnTheFigureStartsItsGesture) {
  const Outcome o =
      Play(RoomWithFarBlock(), "2 mouse 40 150\n3 press left\n4 release left\n10 key Esc\n");
  const double tick = Number(o.state, "figureTick");
  EXPECT_GE(tick, 200);
  EXPECT_LE(tick, 206);
}

TEST_F(ScriptedPlay, WithoutAMouseClicksDoNothing) {
  const Outcome o =
      Play(RoomWithFarBlock(), "2 mouse 210 183\n3 press left\n4 release left\n8 key Esc\n",
           {"--no-mouse"});
  EXPECT_EQ(Field(o.state, "mousePresent"), "0");
  EXPECT_EQ(Field(o.state, "pushSet"), "0");
}

// A room whose +x wall is all openings.
FixtureRoom RoomOpenToPlusX() {
  FixtureRoom room = RoomWithFarBlock();
  room.walls.assign(6, " . . . . . .  # # # # # #");
  return room;
}

// What a run says at its end, and its exit status: 0 only for a cleared
// room. Once the script is spent, a run ends as soon as nothing can change
// its outcome.
TEST_F(ScriptedPlay, TheEndIsNamedByWhatEndedIt) {
  FixtureRoom nextToBlock;
  nextToBlock.blocks = {{3, 2, 2}};
  struct Case {
    const char* what;
    FixtureRoom room;
    const char* script;
    std::vector<std::string> extra;
    const char* line;
    int status;
  };
  const Case cases[] = {
      {"cleared", nextToBlock, "1 key 2\n", {}, "cleared after 22 frames\n", 0},
      {"cleared in the frame that reads Esc",
       nextToBlock,
       "1 key 2\n22 key Esc\n",
       {},
       "cleared after 22 frames\n",
       0},
      {"Esc before the limit",
       RoomWithFarBlock(),
       "5 key Esc\n",
       {"--max-frames", "6"},
       "ended by Esc after 5 frames\n",
       1},
      {"Esc at the limit",
       RoomWithFarBlock(),
       "6 key Esc\n",
       {"--max-frames", "6"},
       "ended by Esc after 6 frames\n",
       1},
      {"the frame limit",
       RoomWithFarBlock(),
       "1 key 2\n",
       {"--max-frames", "30"},
       "stopped after 30 frames\n",
       1},
      {"a spent script, the ball still",
       RoomWithFarBlock(),
       "",
       {},
       "ball at rest after 1 frames\n",
       1},
      {"a shot still to take",
       RoomWithFarBlock(),
       "40 shot later.png\n",
       {},
       "ball at rest after 40 frames\n",
       1},
      {"the ball flown out", RoomOpenToPlusX(), "1 key 2\n", {}, "ball lost after 82 frames\n", 1},
      {"a click that ends a pause, never released",
       RoomWithFarBlock(),
       "3 key P\n6 press left\n",
       {},
       "button held after 5 frames\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Play(c.room, c.script, c.extra);
    EXPECT_EQ(o.Line(), c.line);
    EXPECT_EQ(o.result.exitStatus, c.status) << o.result.err;
  }
}

// A spent script's game that has begun to go through the same states again
// ends there, as a run cut at that frame stands, and playing on changes
// nothing; a blinking block, which the ball meets differently as time goes
// by, keeps the run going.
TEST_F(ScriptedPlay, AGameThatRepeatsItselfEndsWhereItBeginsTo) {
  FixtureRoom blinking = RoomWithFarBlock();
  blinking.blocks.push_back({1, 5, 1, 'C'});
  const struct {
    const char* what;
    std::string script;
  } cases[] = {{"pressed against the floor", "1 key 2\n"}, {"pressed against a wall", "1 key 4\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome repeats = Play(RoomWithFarBlock(), c.script, {"--png", "end.png"});
    const std::string line = repeats.Line();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex("play repeats after ([0-9]+) frames\n")))
        << line;
    EXPECT_EQ(repeats.result.exitStatus, 1);
    const std::string frames = m[1];
    const Outcome cut =
        Play(RoomWithFarBlock(), c.script, {"--max-frames", frames, "--png", "cut.png"});
    EXPECT_EQ(cut.Line(), line) << "the game repeats as the frame limit falls";
    EXPECT_EQ(cut.state, repeats.state);
    EXPECT_EQ(dir().Read("cut.png"), dir().Read("end.png"));
    // A shot far ahead keeps the script from being spent: the run goes on.
    const int64_t later = std::stoll(frames) + 3000;
    const Outcome on =
        Play(RoomWithFarBlock(), c.script + std::to_string(later) + " shot later.png\n");
    EXPECT_TRUE(std::regex_match(on.Line(),
                                 std::regex("(play repeats|ball at rest) after [0-9]+ frames\n")))
        << on.Line();
    for (const char* field : {"blocksLeft", "cellCodes", "pushSet", "ballRadius"}) {
      EXPECT_EQ(Field(on.state, field), Field(repeats.state, field)) << field;
    }
  }
  const Outcome blinks = Play(blinking, "1 key 2\n", {"--max-frames", "3000"});
  EXPECT_EQ(blinks.Line(), "stopped after 3000 frames\n");
}

// The faults of the old stop, each on its smallest case: a run cut at
// frame N ends as any longer run stands at frame N.
TEST_F(ScriptedPlay, ACutRunEndsAsALongerRunStandsAtThatFrame) {
  FixtureRoom room;
  room.blocks = {{0, 0, 5}};
  // A button held at the cut is no click.
  for (const char* pointer : {"160 93", "170 180"}) {
    const Outcome held =
        Play(room, std::string("1 mouse ") + pointer + "\n4 press left\n9 key Esc\n",
             {"--max-frames", "3"});
    EXPECT_EQ(held.Line(), "stopped after 3 frames\n");
    EXPECT_EQ(Field(held.state, "pushSet"), "0") << pointer;
  }
  // A cut during a drag shows the frame of the longer run.
  const std::string drag =
      "3 press left\n4 mouse 166 100\n5 mouse 172 100\n6 mouse 178 100\n7 shot at7.png\n"
      "12 release left\n20 key Esc\n";
  Play(room, drag, {"--png", "long.png"});
  Play(room, drag, {"--max-frames", "7", "--png", "cut.png"});
  EXPECT_EQ(dir().Read("cut.png"), dir().Read("at7.png"));
  // A cut in a pause stays paused, and counts the frames shown.
  const Outcome paused =
      Play(room, "3 key P\n", {"--no-mouse", "--max-frames", "6", "--png", "p.png"});
  EXPECT_EQ(paused.Line(), "stopped after 6 frames\n");
  EXPECT_EQ(Field(paused.state, "paused"), "1");
  EXPECT_EQ(Field(paused.state, "elapsedTime"), "2");
}

// The trace tells a designer why a room was not cleared: every hit and
// break, the item and its effect, the ball flying out, the blocks left.
TEST_F(ScriptedPlay, TheTraceTellsTheGamesEventsInOrder) {
  FixtureRoom room = RoomOpenToPlusX();
  room.blocks.push_back({3, 2, 2, '3'});
  room.blocks.push_back({4, 2, 2, '1', true, 30});
  const Outcome o = Play(room, "1 key 2\n600 key Esc\n", {"--trace", "trace.txt"});
  EXPECT_EQ(o.Line(), "ended by Esc after 600 frames\n");
  const std::vector<uint8_t> trace = dir().Read("trace.txt");
  EXPECT_EQ(std::string(trace.begin(), trace.end()),
            "      1  0:00:00.00  pushes: +x\n"
            "     22  0:00:00.42  block 3 at cell 3 2 2 hit, 2 hits left\n"
            "     58  0:00:01.14  block 2 at cell 3 2 2 hit, 1 hit left\n"
            "     90  0:00:01.78  block 1 at cell 3 2 2 broken\n"
            "    147  0:00:02.93  block 1 at cell 4 2 2 broken, leaving its item (group 30, "
            "reveal)\n"
            "    229  0:00:04.57  item taken at cell 4 2 2: group 30, reveal\n"
            "    259  0:00:05.18  ball left the room through the opening at tile row 2, column 2 "
            "of the +x wall\n"
            "    395  0:00:07.90  effect ended: reveal (group 30)\n"
            "    600  0:00:12.00  end: ended by Esc after 600 frames\n"
            "    600  0:00:12.00  1 block left\n"
            "    600  0:00:12.00  block 1 at cell 0 0 5\n");
  // Pauses, turns and pushes switched off (several pushes at once).
  Play(RoomWithFarBlock(), "1 key 2\n2 key 3\n3 key P\n5 key x\n7 key Up\n8 key 2\n9 key Esc\n",
       {"-me", "--trace", "trace.txt"});
  const std::vector<uint8_t> lines = dir().Read("trace.txt");
  EXPECT_EQ(std::string(lines.begin(), lines.end()),
            "      1  0:00:00.00  pushes: +x\n"
            "      2  0:00:00.00  pushes: +x -y\n"
            "      3  0:00:00.02  paused\n"
            "      5  0:00:00.02  pause ended\n"
            "      7  0:00:00.04  view turned about x by -0.100\n"
            "      8  0:00:00.06  pushes: -y\n"
            "      9  0:00:00.10  end: ended by Esc after 9 frames\n"
            "      9  0:00:00.10  1 block left\n"
            "      9  0:00:00.10  block 1 at cell 0 0 5\n");
}

TEST_F(ScriptedPlay, TheSameRunGivesTheSameFilesByteForByte) {
  FixtureRoom room = RoomWithFarBlock();
  room.blocks.push_back({3, 2, 2, '3'});
  const std::string script =
      "1 key 2\n5 key Left\n9 mouse 200 120\n10 press right\n30 mouse 150 80\n31 release right\n"
      "33 shot mid.png\n60 key Esc\n";
  std::vector<std::vector<uint8_t>> first;
  for (int run = 0; run < 2; ++run) {
    const Outcome o =
        Play(room, script,
             {"--png", "last.png", "--tones", "tones.txt", "--trace", "trace.txt", "--seed", "7"});
    ASSERT_EQ(o.result.exitStatus, 1) << o.result.err;
    std::vector<std::vector<uint8_t>> files;
    for (const char* f : {"state.json", "last.png", "mid.png", "tones.txt", "trace.txt"}) {
      files.push_back(dir().Read(f));
      EXPECT_FALSE(files.back().empty()) << f;
    }
    if (run == 0) {
      first = files;
    } else {
      EXPECT_EQ(files, first);
    }
  }
}

TEST_F(ScriptedPlay, BadInputIsReportedAndPlaysNothing) {
  struct Case {
    const char* script;
    std::vector<std::string> extra;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"1 key 2\n2 jump\n", {}, 2, "play.script:2: unknown event 'jump'"},
      {"5 key 2\n2 key 1\n", {}, 2, "play.script:2: frame 2 comes after frame 5"},
      {"", {"--frame-time", "x"}, 2, "--frame-time"},
      {"", {"--clock", "25:00:00.00"}, 2, "--clock"},
      {"", {"--bogus", "1"}, 2, "unknown option --bogus"},
      // Refused before a window opens.
      {"1 jump\n", {"--window"}, 2, "play.script:1: unknown event 'jump'"},
      {"--seed 3\n--png x.png\n", {"--window"}, 2, "play.script:2: a script holds only"},
      {"", {"--window", "--record", "no-such-dir/rec"}, 2, "play: no-such-dir/rec: create: "},
      {"", {"--watch", "--record", "."}, 2, "play: .: is a directory"},
  };
  for (const Case& c : cases) {
    const Outcome o = Play(RoomWithFarBlock(), c.script, c.extra);
    EXPECT_EQ(o.result.exitStatus, c.status) << c.says;
    EXPECT_NE(o.result.err.find(c.says), std::string::npos) << o.result.err;
    EXPECT_EQ(o.result.out, "");
    EXPECT_TRUE(o.state.empty());
  }
  const ProgramResult missing =
      RunProgram(PlayProgram("qroomtool"), {"play", "nothere.txt"}, dir().path());
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_NE(missing.err.find("nothere.txt not found"), std::string::npos);
  // An invalid room is explained as the render tool and the checker do.
  dir().Write("bad.txt", "a name\r\nnot a number\r\n");
  const ProgramResult invalid =
      RunProgram(PlayProgram("qroomtool"), {"play", "bad.txt"}, dir().path());
  EXPECT_EQ(invalid.exitStatus, 2);
  EXPECT_NE(invalid.err.find("qroomtool play: Invalid roomfile bad.txt\nbad.txt:2:1: "),
            std::string::npos)
      << invalid.err;
  const ProgramResult inWindow =
      RunProgram(PlayProgram("qroomtool"), {"play", "bad.txt", "--window"}, dir().path());
  EXPECT_EQ(inWindow.exitStatus, 2);
  EXPECT_EQ(inWindow.err, invalid.err);
  // Without a display the window run says so and stops.
  dir().Write("room.txt", RoomWithFarBlock().Text());
  const ProgramResult noDisplay =
      RunProgram(PlayProgram("qroomtool"), {"play", "room.txt", "--window"}, dir().path(),
                 {"env", "DISPLAY=:65000", "SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(noDisplay.exitStatus, 2);
  EXPECT_EQ(noDisplay.out, "");
  EXPECT_EQ(noDisplay.err.rfind("No display: ", 0), 0u) << noDisplay.err;
  EXPECT_NE(noDisplay.err.find("\nqroomtool play: the play-test's window cannot be opened\n"),
            std::string::npos)
      << noDisplay.err;
}

// A recording holds the options that shape its run, so that its replay
// needs none of them repeated; an option given on the command line wins.
TEST_F(ScriptedPlay, TheOptionsAScriptHoldsShapeItsRun) {
  FixtureRoom room = RoomWithFarBlock();
  room.blocks.push_back({4, 2, 2, '2'});
  const std::string input = "1 key 2\n2 key 3\n9 key Left\n40 key Esc\n";
  const std::vector<std::string> shaping = {"-me",          "--no-mouse", "--seed",  "7",
                                            "--frame-time", "3",          "--clock", "23:59:59.00"};
  auto run = [&](const std::string& script, std::vector<std::string> extra) {
    extra.insert(extra.end(), {"--png", "last.png"});
    const Outcome o = Play(room, script, extra);
    EXPECT_EQ(o.result.exitStatus, 1) << o.result.err;
    return std::pair{o.state, dir().Read("last.png")};
  };
  const auto given = run(input, shaping);
  const auto held =
      run("room Fixture room\n-me\n--no-mouse  # no driver\n--seed 7\n"
          "--frame-time 3\n--clock 23:59:59.00\n" +
              input,
          {});
  EXPECT_EQ(held, given);
  EXPECT_NE(run(input, {}), given);
  std::vector<std::string> otherSeed = shaping;
  otherSeed[3] = "8";
  EXPECT_EQ(run("--seed 7\n-me\n--no-mouse\n--frame-time 3\n--clock 23:59:59.00\n" + input,
                {"--seed", "8"}),
            run(input, otherSeed));
  // A script recorded in another room is played, with a warning.
  const Outcome elsewhere = Play(room, "room Another room\n" + input);
  EXPECT_EQ(elsewhere.result.exitStatus, 1);
  EXPECT_EQ(elsewhere.result.err,
            "qroomtool play: warning: the script was recorded in the room 'Another room', not "
            "'Fixture room'\n");
}

// --record writes what a run consumed: replayed, it gives the same files,
// and a run cut by its frame limit is cut there again, not ended early
// because the recording holds no more input.
TEST_F(ScriptedPlay, ARecordingOfARunReplaysIt) {
  FixtureRoom room = RoomWithFarBlock();
  room.blocks.push_back({3, 2, 2, '3'});
  const std::string script =
      "1 key 2\n4 frame-time 7\n9 mouse 200 120\n10 press right\n30 mouse 150 80\n"
      "31 release right\n33 shot mid.png\n60 key Esc\n";
  const Outcome first = Play(room, script, {"--record", "rec.script", "--tones", "tones.txt"});
  ASSERT_EQ(first.result.exitStatus, 1) << first.result.err;
  const std::vector<uint8_t> tones = dir().Read("tones.txt");
  const std::string recording = Text(dir().Read("rec.script"));
  EXPECT_EQ(recording.find("shot"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\n4 frame-time 7\n"), std::string::npos) << recording;
  const Outcome again = Play(room, recording, {"--tones", "tones.txt"});
  EXPECT_EQ(again.result.out, first.result.out);
  EXPECT_EQ(again.state, first.state);
  EXPECT_EQ(dir().Read("tones.txt"), tones);

  // Cut where the script still had input to come, and where a button held
  // in a pause ends the run as it would in a longer one.
  const struct {
    const char* script;
    const char* line;
    const char* ends;
  } cuts[] = {{"1 key Up\n50 key Left\n", "stopped after 20 frames\n", "\n1 key Up\n20 stop\n"},
              {"2 key P\n21 press left\n", "button held after 20 frames\n", "\n21 press left\n"}};
  for (const auto& c : cuts) {
    const Outcome cut = Play(room, c.script, {"--max-frames", "20", "--record", "rec.script"});
    EXPECT_EQ(cut.result.out, c.line);
    const std::string cutRecording = Text(dir().Read("rec.script"));
    EXPECT_TRUE(cutRecording.ends_with(c.ends)) << cutRecording;
    const Outcome recut = Play(room, cutRecording);
    EXPECT_EQ(recut.result.out, c.line);
    EXPECT_EQ(recut.state, cut.state);
  }
}

}  // namespace
}  // namespace qrk::test
