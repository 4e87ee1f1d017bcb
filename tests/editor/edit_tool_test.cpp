// qroomtool edit end to end: scripts of keys and clicks on the headless
// machine, judged by the files saved, by qroomtool check and by the
// pictures the script takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png/page_png.h"
#include "room/room_file_reader.h"
#include "tests/editor/editor_fixture.h"
#include "tests/room/room_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? end : end + 1 - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

class EditTool : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(PlayProgram("sprites.csp"), dir_ / "sprites.csp"); }

  ProgramResult Tool(const std::vector<std::string>& args) {
    return RunProgram(PlayProgram("qroomtool"), args, dir_.path());
  }
  ProgramResult Edit(const std::string& room, const std::string& script,
                     std::vector<std::string> extra = {}) {
    dir_.Write("edit.script", script);
    std::vector<std::string> args = {"edit", room, "--script", "edit.script"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Tool(args);
  }
  std::string Text(const std::string& name) const { return ReadText(dir_ / name); }

  TempDir dir_;
};

// One event a frame, from frame 1.
std::string Script(const std::vector<std::string>& events) {
  std::string script;
  for (size_t i = 0; i < events.size(); ++i) {
    script += std::to_string(i + 1) + " " + events[i] + "\n";
  }
  return script;
}

std::vector<std::string> Keys(const std::string& keys) {
  std::vector<std::string> events;
  for (char c : keys) events.push_back(c == ' ' ? "key Space" : "key " + std::string(1, c));
  return events;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(EditTool, ANewRoomFromNothingChecksAndGoesIntoTheArchive) {
  const std::vector<std::string> script =
      Keys("KKKJJ1L2L3L4L5L6U7J8J9JAJBJCUDLELF") + Keys("JJ'") +
      std::vector<std::string>{"key G",     "key Backspace", "key Backspace", "key 2", "key 5",
                               "key Enter", "key Tab",       "key Space",     "key F2"} +
      std::vector<std::string>(8, "key Backspace") + Keys("Mine") +
      std::vector<std::string>{"key Enter", "key Ctrl+S", "shot saved.png"};
  EXPECT_FALSE(dir_.Exists("mine.txt"));
  const ProgramResult r = Edit("mine", Script(script));
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "left after " + std::to_string(script.size()) + " frames\n");
  ASSERT_TRUE(dir_.Exists("mine.txt")) << "the name completed as qroomkit completes it";
  EXPECT_TRUE(dir_.Exists("saved.png"));

  const ProgramResult check = Tool({"check", "mine.txt"});
  EXPECT_EQ(check.exitStatus, 0);
  EXPECT_EQ(check.out, "mine.txt: ok, 15 blocks\n");
  const auto room = ReadRoom(Text("mine.txt"));
  EXPECT_EQ(room->roomName.View(), "Mine");
  EXPECT_EQ(room->cellCodes[CellIndex(0, 5, 4)], 192 + 13 + 32);
  EXPECT_EQ(room->cellGroups[CellIndex(0, 5, 4)], 25 * 8);
  EXPECT_EQ(room->wallMarks[WallTileIndex(kMinusX, 5, 1)], 1);

  ASSERT_EQ(Tool({"init"}).exitStatus, 0);
  const ProgramResult add = RunProgram(PlayProgram("qroomkit"), {"-a", "mine.txt"}, dir_.path());
  EXPECT_NE(add.out.find("OK, 'mine.txt' added as room 1"), std::string::npos) << add.out;
}

TEST_F(EditTool, ANewRoomNotSavedLeavesNoFile) {
  const ProgramResult r = Edit("unsaved.txt", Script(Keys("123")));
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "left after 3 frames, changes not saved\n");
  EXPECT_FALSE(dir_.Exists("unsaved.txt"));
}

// A save that fails (here cut by the file size limit) leaves the file as it
// was, nothing beside it, and ends the editor with exit status 2.
TEST_F(EditTool, ALastSaveThatFailedIsTrouble) {
  const std::string original = ReadText(ShippedRoom("05-hard-knocks.txt"));
  dir_.Write("room.txt", original);
  dir_.Write("edit.script", Script(Keys("5") + std::vector<std::string>{"key Ctrl+S"}));
  const ProgramResult r =
      RunProgram(PlayProgram("qroomtool"), {"edit", "room.txt", "--script", "edit.script"},
                 dir_.path(), {"prlimit", "--fsize=" + std::to_string(original.size() / 2)});
  EXPECT_EQ(r.exitStatus, 2) << r.err;
  EXPECT_EQ(r.out, "left after 2 frames, changes not saved\n");
  EXPECT_EQ(Text("room.txt"), original);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"edit.script", "room.txt", "sprites.csp"}));
}

// Every shipped room: a block at the start cell, the ball radius and a
// wall tile changed and saved; every other line stays byte for byte, and
// undoing them all saves the file as it was.
TEST_F(EditTool, EditingAShippedRoomKeepsEveryUntouchedLine) {
  const std::vector<std::string> edit =
      Keys("5") + std::vector<std::string>{"key F4",    "key Backspace", "key Backspace",
                                           "key 9",     "key Enter",     "key Tab",
                                           "key Space", "key Ctrl+S"};
  for (const fs::path& shipped : ShippedRooms()) {
    SCOPED_TRACE(shipped.filename().string());
    const std::string original = ReadText(shipped);
    dir_.Write("room.txt", original);
    const ProgramResult r = Edit("room.txt", Script(edit));
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string saved = Text("room.txt");
    const auto was = ReadRoom(original), now = ReadRoom(saved);
    const CellCoord s = was->ballCell;
    EXPECT_EQ(now->cellCodes[CellIndex(s.x, s.y, s.z)], 197);
    EXPECT_EQ(now->ballRadius, 9);
    const std::vector<std::string> before = Lines(original), after = Lines(saved);
    ASSERT_EQ(before.size(), after.size());
    const int rowLine = 11 + 7 * s.y + (5 - s.z);  // the built-in rooms' layout
    for (size_t i = 0; i < before.size(); ++i) {
      const int line = static_cast<int>(i) + 1;
      if (line == 5 || line == rowLine || line >= 54) continue;
      EXPECT_EQ(after[i], before[i]) << "line " << line;
    }

    dir_.Write("room.txt", original);
    std::vector<std::string> undo = edit;
    undo.pop_back();
    undo =
        undo + std::vector<std::string>(4, "key Ctrl+Z") + std::vector<std::string>{"key Ctrl+S"};
    ASSERT_EQ(Edit("room.txt", Script(undo)).exitStatus, 0);
    EXPECT_EQ(Text("room.txt"), original);
  }
}

// T plays the room as it stands, as qroomtool play plays the saved file,
// and R keeps what the play was given as the room's solution. The play is
// driven as a window's is: its frame 1 is shown in the frame T is read in
// and takes no time of the editor's clock, and the input of a frame of the
// editor's script reaches the play at the boundary after it.
TEST_F(EditTool, ATestPlayIsThePlayTestOfTheSavedFileAndIsKeptAsItsSolution) {
  dir_.Write("room.txt", ReadText(ShippedRoom("05-hard-knocks.txt")));
  const int t = 6;
  // The play's events by its own frames.
  const std::vector<std::pair<int, std::string>> play = {
      {1, "shot 1.png"}, {2, "shot 2.png"},   {10, "key 4"},         {40, "shot 40.png"},
      {70, "key 2"},     {90, "shot 90.png"}, {150, "shot 150.png"}, {200, "key Esc"}};
  std::string editScript = "1 key L\n2 key 1\n3 key Ctrl+S\n" + std::to_string(t) + " key T\n";
  std::string playScript = "1 frame-time 0\n";
  for (const auto& [frame, event] : play) {
    const bool shot = event.starts_with("shot");
    editScript += std::to_string(t + frame - (shot ? 1 : 2)) + " " +
                  (shot ? "shot edit" + event.substr(5) : event) + "\n";
    playScript +=
        std::to_string(frame) + " " + (shot ? "shot play" + event.substr(5) : event) + "\n";
  }
  // The play ends after its frame 200: from frame t + 201 the keys are the editor's.
  editScript += std::to_string(t + 201) + " key R\n" + std::to_string(t + 202) + " shot back.png\n";
  const ProgramResult e = Edit("room.txt", editScript);
  ASSERT_EQ(e.exitStatus, 0) << e.err;
  EXPECT_TRUE(e.out.starts_with("ended by Esc after 200 frames, ")) << e.out;

  dir_.Write("play.script", playScript);
  const ProgramResult p = Tool({"play", "room.txt", "--script", "play.script"});
  ASSERT_EQ(p.exitStatus, 1) << p.err;  // ended by Esc, not cleared
  EXPECT_EQ(p.out, "ended by Esc after 200 frames\n");
  for (const auto& [frame, event] : play) {
    if (!event.starts_with("shot")) continue;
    SCOPED_TRACE(frame);
    const std::vector<uint8_t> fromEditor = dir_.Read("edit" + event.substr(5));
    ASSERT_FALSE(fromEditor.empty());
    EXPECT_EQ(fromEditor, dir_.Read("play" + event.substr(5)));
  }
  EXPECT_NE(dir_.Read("back.png"), dir_.Read("play150.png")) << "back in the editor";

  // The solution: the room, the options, and what the play was given.
  const std::string solution = Text("room.solution");
  EXPECT_NE(solution.find("\nroom Hard Knocks\n--seed 1\n"), std::string::npos) << solution;
  EXPECT_TRUE(solution.ends_with("\n1 frame-time 0\n10 key 4\n70 key 2\n200 key Esc\n"))
      << solution;
  const ProgramResult kept = Tool({"play", "room.txt", "--script", "room.solution"});
  EXPECT_EQ(kept.out, p.out);
  EXPECT_EQ(kept.err, "");
}

// A new room built, test-played until it clears and kept: the clearing is
// shown, its last page with the end over it, until a key; R asks before it
// replaces a solution file that is there, and once the room is saved the
// solution clears it in the same number of frames.
TEST_F(EditTool, ATestPlayThatClearsIsKeptAndClearsTheSavedRoom) {
  dir_.Write("new.solution", "10 key 4\n");  // the designer's own
  const ProgramResult e = Edit("new",
                               "1 key K\n"  // below the ball
                               "2 key 1\n"  // a plain block
                               "3 key T\n"
                               "11 key 4\n"  // frame 10 of the play: down
                               "498 shot end.png\n"
                               "499 key Space\n"  // back to the editor
                               "500 key R\n"
                               "501 key n\n"  // keep the file there
                               "502 key r\n"
                               "503 key y\n"
                               "504 key Ctrl+S\n");
  ASSERT_EQ(e.exitStatus, 0) << e.err;
  const std::string cleared = e.out.substr(0, e.out.find(','));
  ASSERT_TRUE(cleared.starts_with("cleared after ")) << e.out;
  EXPECT_EQ(e.out.substr(e.out.find('\n')), "\nleft after 504 frames\n");

  const std::string solution = Text("new.solution");
  EXPECT_NE(solution, "10 key 4\n") << "replaced after the question";
  EXPECT_NE(solution.find("\nroom New Room\n"), std::string::npos) << solution;
  const ProgramResult p = Tool({"play", "new.txt", "--script", "new.solution"});
  EXPECT_EQ(p.exitStatus, 0) << p.err;
  EXPECT_EQ(p.out, cleared + "\n");
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"edit.script", "end.png", "new.solution",
                                                    "new.txt", "sprites.csp"}))
      << "nothing left beside them";

  // The end shown is the play's last page with, over the top, how it
  // ended, the time it took and the key back, as the play window shows an
  // end: three lines, over the game's clock whole.
  ASSERT_EQ(Tool({"play", "new.txt", "--script", "new.solution", "--png", "last.png"}).exitStatus,
            0);
  IndexedImage end, last;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng((dir_ / "end.png").string(), end, error)) << error;
  ASSERT_TRUE(ReadIndexedPng((dir_ / "last.png").string(), last, error)) << error;
  constexpr int kLineRows = 11, kBandEnd = 3 * kLineRows + 2, kWidth = 320;
  int outside = 0, thirdLine = 0, inside = 0;
  for (int i = 0; i < kWidth * 200; ++i) {
    const int row = i / kWidth;
    const bool changed = end.pixels[i] != last.pixels[i];
    (row < kBandEnd ? inside : outside) += changed;
    if (row >= 2 * kLineRows + 2 && row < kBandEnd) thirdLine += changed;
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 200) << "the end's lines";
  EXPECT_GT(thirdLine, 0) << "a third line";
}

// Ctrl+T plays the room with the ball starting in the cursor cell, as the
// room whose start cell is there plays; the file's start cell stays, R will
// not keep such a play, and a block in the cursor cell is no place to start.
TEST_F(EditTool, CtrlTPlaysFromTheCursorAndIsNotKept) {
  const std::string room = ReadText(ShippedRoom("05-hard-knocks.txt"));
  dir_.Write("room.txt", room);
  const ProgramResult here =
      Edit("room.txt", "1 key L\n2 key Ctrl+T\n4 shot here.png\n9 key Esc\n15 key R\n");
  ASSERT_EQ(here.exitStatus, 0) << here.err;
  EXPECT_TRUE(here.out.starts_with("ended by Esc after 9 frames, ")) << here.out;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "room.solution"));
  EXPECT_EQ(Text("room.txt"), room);

  const ProgramResult moved =
      Edit("room.txt", "1 key L\n2 key S\n3 key T\n5 shot moved.png\n10 key Esc\n");
  ASSERT_EQ(moved.exitStatus, 0) << moved.err;
  EXPECT_EQ(dir_.Read("here.png"), dir_.Read("moved.png"));
  const ProgramResult fromStart = Edit("room.txt", "1 key T\n3 shot start.png\n8 key Esc\n");
  EXPECT_NE(dir_.Read("here.png"), dir_.Read("start.png"));

  const ProgramResult onABlock = Edit("room.txt", "1 key L\n2 key 1\n3 key Ctrl+T\n");
  EXPECT_EQ(onABlock.out, "left after 3 frames, changes not saved\n");
}

// The test-play is the debugger's too: frozen, stepped and taken back,
// then pushed and ended; the solution R keeps holds no debugger key and
// replays to the end the editor said.
TEST_F(EditTool, ATestPlayFrozenAndSteppedIsKeptAsItWasPlayed) {
  dir_.Write("room.txt", ReadText(ShippedRoom("05-hard-knocks.txt")));
  const ProgramResult e = Edit("room.txt",
                               "1 key T\n20 key F6\n25 key F8\n26 key F8\n27 key F8\n30 key F7\n"
                               "35 key 4\n40 key F6\n80 key Esc\n120 key R\n");
  ASSERT_EQ(e.exitStatus, 0) << e.err;
  const std::string solution = Text("room.solution");
  for (const char* key : {"F6", "F7", "F8"}) {
    EXPECT_EQ(solution.find(key), std::string::npos) << key << " in\n" << solution;
  }
  EXPECT_NE(solution.find(" key 4\n"), std::string::npos) << solution;
  const ProgramResult kept = Tool({"play", "room.txt", "--script", "room.solution"});
  EXPECT_EQ(kept.out, e.out.substr(0, e.out.find(", ")) + "\n") << e.out;
}

// R before any test-play, and R answered with N or Esc, write nothing.
TEST_F(EditTool, KeepingAskedInVainWritesNothing) {
  dir_.Write("room.txt", ReadText(ShippedRoom("05-hard-knocks.txt")));
  dir_.Write("room.solution", "10 key 4\n");
  const ProgramResult r = Edit("room.txt",
                               "1 key R\n2 key T\n4 key Esc\n"  // a play of 4 frames
                               "10 key R\n11 key N\n12 key R\n13 key Esc\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.find('\n')), "\nleft after 13 frames\n");
  EXPECT_EQ(Text("room.solution"), "10 key 4\n");
}

// The editor's script spent during a test-play ends the play as closing
// the window does (the buttons up, Esc), and then the editor; so does a
// wait for a button that nothing left in it can end, with a shot to come.
TEST_F(EditTool, ATestPlayEndsWithTheScript) {
  dir_.Write("room.txt", ReadText(ShippedRoom("05-hard-knocks.txt")));
  const std::string pauseEndedByAPress = "1 key T\n3 key p\n4 press left\n";
  const std::pair<std::string, std::string> cases[] = {
      {pauseEndedByAPress, "ended by Esc after 6 frames, 0:00:00.10\nleft after 7 frames\n"},
      {pauseEndedByAPress + "100 shot late.png\n",
       "ended by Esc after 9 frames, 0:00:00.20\nleft after 100 frames\n"},
  };
  for (const auto& [script, out] : cases) {
    const ProgramResult r = Edit("room.txt", script);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.out, out) << script;
  }
}

// The prompts as a designer types them: the value shown is replaced by
// what is typed, a value the file cannot hold is refused with its range
// on the screen and the prompt stays, Esc leaves the value as it was.
TEST_F(EditTool, PromptsReplaceTheValueShownAndSayWhyAValueIsRefused) {
  const std::vector<std::string> script =
      std::vector<std::string>{"key F2"} + Keys("Ladder") +
      std::vector<std::string>{
          "key Enter",        "key K",     "key 1",  "key G",   "key 2",         "key 1",
          "key Enter",        "key F4",    "key 3",  "key 0",   "key 0",         "key Enter",
          "shot refused.png", "key Esc",   "key F5", "key End", "key Backspace", "key 5",
          "key Enter",        "key Ctrl+S"};
  const ProgramResult r = Edit("new", Script(script));
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const auto room = ReadRoom(Text("new.txt"));
  EXPECT_EQ(room->roomName.View(), "Ladder");
  EXPECT_EQ(room->cellGroups[CellIndex(2, 3, 2)], 21 * 8);
  EXPECT_EQ(room->ballRadius, 10) << "300 refused, then Esc";
  EXPECT_EQ(room->bounceFactor, 0.5f);

  // The refusal is said in the warning colour on the line under the prompt.
  IndexedImage shot;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng((dir_ / "refused.png").string(), shot, error)) << error;
  constexpr uint8_t kWarning = 21 * 8 + 6;
  int warned = 0;
  for (int y = 25; y < 37; ++y) {
    for (int x = 0; x < shot.width; ++x) warned += shot.pixels[y * shot.width + x] == kWarning;
  }
  EXPECT_GT(warned, 100);
}

// The cursor stays in sight on a block of its own yellow (it turns blue
// there), and a tough block is told from a plain one of the same colour.
TEST_F(EditTool, TheCursorShowsOnEveryBlockAndToughBlocksShowTheirKind) {
  const ProgramResult r = Edit("new",
                               "1 key K\n2 key 1\n3 shot plain12.png\n4 key G\n5 key 2\n"
                               "6 key 1\n7 key Enter\n8 shot plain21.png\n9 key 5\n"
                               "10 shot tough21.png\n");
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  auto count = [&](const std::string& shot, uint8_t colour) {
    IndexedImage image;
    std::string error;
    EXPECT_TRUE(ReadIndexedPng((dir_ / shot).string(), image, error)) << error;
    return std::count(image.pixels.begin(), image.pixels.end(), colour);
  };
  constexpr uint8_t kYellow = 21 * 8 + 7, kBlue = 5 * 8 + 7;
  EXPECT_GT(count("plain21.png", kBlue), count("plain12.png", kBlue) + 20);
  EXPECT_GT(count("plain12.png", kYellow), count("plain21.png", kYellow) + 20);
  // In the room's middle, away from the status text.
  IndexedImage plain, tough;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng((dir_ / "plain21.png").string(), plain, error)) << error;
  ASSERT_TRUE(ReadIndexedPng((dir_ / "tough21.png").string(), tough, error)) << error;
  int differ = 0;
  for (int y = 40; y < 160; ++y) {
    for (int x = 100; x < 320; ++x)
      differ += plain.pixels[y * 320 + x] != tough.pixels[y * 320 + x];
  }
  EXPECT_GT(differ, 10) << "the kind on the tough block";
}

TEST_F(EditTool, AFileThatDoesNotReadIsNotOpened) {
  std::vector<std::string> lines = RoomLines();
  lines[4] = "ten";
  const std::string bad = Join(lines);
  dir_.Write("bad.txt", bad);
  const ProgramResult r =
      Edit("bad.txt", Script(Keys("1") + std::vector<std::string>{"key Ctrl+S"}));
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err,
            "qroomtool edit: Invalid roomfile bad.txt\n"
            "bad.txt:5:1: ball radius \"ten\" is not a number\n");
  EXPECT_EQ(Text("bad.txt"), bad);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 3)
      << "bad.txt, sprites.csp and the script: nothing more";
}

}  // namespace
}  // namespace qrk::test
