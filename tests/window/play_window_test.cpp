// qroomtool play in its window under a virtual X display: a session played
// with keys and the mouse and recorded, ended by clearing the room, by Esc
// or by closing the window, replays without a window to the same end,
// frame count, state, last picture and tones; with --watch, a save of the
// room file plays the new room in the window, and one that does not read
// leaves the play-test going and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/fixture_room.h"
#include "platform/sdl/sdl_input.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/window/x_session.h"

namespace qrk::test {
namespace {

using namespace std::chrono_literals;

// The room's pixels of a headless frame: what the view shows whatever the
// stars behind it.
struct RoomPicture {
  std::vector<uint32_t> rgb;
  std::vector<int> pixels;
};

RoomPicture RoomPictureOf(const TempDir& dir, const std::string& room) {
  const IndexedImage first = HeadlessFrame(dir, room, "1 key Esc\n", "1");
  const IndexedImage otherSky = HeadlessFrame(dir, room, "1 key Esc\n", "2");
  RoomPicture picture{FrameColours(first), {}};
  for (int y = 3; y <= 163; ++y) {
    for (int x = 60; x <= 260; ++x) {
      const int i = y * 320 + x;
      if (first.pixels[i] != 0 && first.pixels[i] == otherSky.pixels[i]) {
        picture.pixels.push_back(i);
      }
    }
  }
  EXPECT_GT(picture.pixels.size(), 100u);
  return picture;
}

// A play-test in the window, driven by the test as a user.
class WindowPlay {
 public:
  WindowPlay(const TempDir& dir, const XSession& x, const std::vector<std::string>& options)
      : dir_(dir), x_(x) {
    std::vector<std::string> argv = {PlayProgram("qroomtool").string(), "play", "room.txt",
                                     "--window"};
    argv.insert(argv.end(), options.begin(), options.end());
    game_ = std::make_unique<Process>(
        argv, dir.path(), std::vector<std::string>{x.DisplayVariable(), "SDL_AUDIODRIVER=dummy"},
        dir / "game.out", dir / "game.err");
    window_ = x.FindWindow();
    EXPECT_FALSE(window_.empty()) << Slurp(dir / "game.err");
    EXPECT_EQ(x.Run("xdotool windowfocus --sync " + window_), 0);
  }

  const std::string& Window() const { return window_; }
  Process& Game() { return *game_; }

  // Waits until the window shows the room (the play-test is running).
  Screenshot Shows(const RoomPicture& room) {
    const Screenshot shot = x_.TakeWhen(
        window_, [&](const Screenshot& s) { return Agreement(s, room.rgb, room.pixels) > 0.9; });
    size_ = {shot.width, shot.height};
    return shot;
  }

  void Keys(const std::string& keys) { Do("xdotool key --delay 60 " + keys); }
  // The pointer to a screen pixel of the picture.
  void Point(int x, int y) {
    const sdl::Point p = sdl::ScreenToWindow(x, y, size_.w, size_.h);
    Do("xdotool mousemove --window " + window_ + " " + std::to_string(p.x) + " " +
       std::to_string(p.y));
  }
  void Click(int x, int y, int button) {
    Point(x, y);
    Do("xdotool click " + std::to_string(button));
  }
  // Held for several timer ticks while the pointer moves: a drag.
  void Drag(std::vector<std::pair<int, int>> path, int button) {
    Point(path[0].first, path[0].second);
    Do("xdotool mousedown " + std::to_string(button));
    for (const auto& [x, y] : path) {
      std::this_thread::sleep_for(150ms);
      Point(x, y);
    }
    std::this_thread::sleep_for(150ms);
    Do("xdotool mouseup " + std::to_string(button));
  }
  static void Pause() { std::this_thread::sleep_for(300ms); }

 private:
  void Do(const std::string& command) { EXPECT_EQ(x_.Run(command), 0) << command; }

  const TempDir& dir_;
  const XSession& x_;
  std::unique_ptr<Process> game_;
  std::string window_;
  sdl::Size size_{1280, 960};
};

// The headless replay of the recording gives the window run's line (less
// its time), status and files.
void ExpectReplayedExactly(const TempDir& dir, int status) {
  const std::string windowLine = Slurp(dir / "game.out");
  ASSERT_NE(windowLine.find(" frames, "), std::string::npos) << windowLine;
  const ProgramResult replay =
      RunProgram(PlayProgram("qroomtool"),
                 {"play", "room.txt", "--script", "rec.script", "--state", "state2.json", "--png",
                  "last2.png", "--tones", "tones2.txt", "--trace", "trace2.txt"},
                 dir.path());
  EXPECT_EQ(replay.exitStatus, status) << replay.err;
  EXPECT_EQ(replay.out, windowLine.substr(0, windowLine.find(", ")) + "\n");
  EXPECT_EQ(replay.err, "");
  for (const auto& [window, headless] : {std::pair{"state.json", "state2.json"},
                                         {"last.png", "last2.png"},
                                         {"tones.txt", "tones2.txt"},
                                         {"trace.txt", "trace2.txt"}}) {
    EXPECT_TRUE(std::filesystem::exists(dir / window)) << window;
    EXPECT_TRUE(Slurp(dir / window) == Slurp(dir / headless)) << window;
  }
}

// Each test has a folder with the sprites and a display of its own.
class PlayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(PlayProgram("sprites.csp"), dir_ / "sprites.csp");
  }

  // room.txt in the window with the options, once the room is shown.
  WindowPlay& Play(const FixtureRoom& room, const std::vector<std::string>& options) {
    dir_.Write("room.txt", room.Text());
    const RoomPicture picture = RoomPictureOf(dir_, "room.txt");
    x_ = std::make_unique<XSession>(dir_.path());
    play_ = std::make_unique<WindowPlay>(dir_, *x_, options);
    play_->Shows(picture);
    return *play_;
  }

  TempDir dir_;
  std::unique_ptr<XSession> x_;
  std::unique_ptr<WindowPlay> play_;
};

const std::vector<std::string> kRecorded = {"--record", "rec.script", "--state", "state.json",
                                            "--png",    "last.png",   "--tones", "tones.txt",
                                            "--trace",  "trace.txt"};

TEST_F(PlayWindow, ARecordedSessionEndedByEscReplaysExactly) {
  FixtureRoom room;
  room.blocks = {{0, 0, 5, '9'}, {5, 5, 0, '9'}, {0, 5, 0, 'F'}};  // tough, so not cleared
  WindowPlay& play = Play(room, kRecorded);
  const TempDir& dir = dir_;
  play.Click(160, 150, 1);  // the near wall below: a push toward -z
  play.Pause();
  play.Keys("2 Up Left Insert");
  play.Pause();
  play.Keys("p");
  play.Pause();
  play.Keys("x");  // ends the pause
  play.Pause();
  play.Click(240, 183, 1);  // the push box of +y
  play.Pause();
  play.Drag({{100, 80}, {130, 90}, {160, 60}}, 3);  // the right button turns the room
  play.Pause();
  play.Keys("Escape");
  ASSERT_EQ(play.Game().Wait(10s), 1) << Slurp(dir / "game.err");
  EXPECT_EQ(Slurp(dir / "game.err"), "");

  const std::string recording = Slurp(dir / "rec.script");
  for (const char* line :
       {"room Fixture room\n", "--seed 1\n", " key 2\n", " key Up\n", " key Ins\n", " key p\n",
        " key x\n", " press left\n", " press right\n", " mouse ", " key Esc\n"}) {
    EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;
  }
  // Each action did what it does.
  const std::string trace = Slurp(dir / "trace.txt");
  for (const char* event : {"pushes: -z", "pushes: +x", "pushes: +y", "view turned about x",
                            "view turned about y by +3.142", "paused", "pause ended"}) {
    EXPECT_NE(trace.find(event), std::string::npos) << event << " in\n" << trace;
  }
  EXPECT_NE(Slurp(dir / "tones.txt"), "");  // the ball has bounced
  ExpectReplayedExactly(dir, 1);
}

TEST_F(PlayWindow, ARecordedSessionThatClearsTheRoomReplaysExactly) {
  FixtureRoom room;
  room.blocks = {{5, 2, 2}};  // straight ahead in +x
  WindowPlay& play = Play(room, kRecorded);
  const TempDir& dir = dir_;
  play.Keys("Down Insert P");
  play.Pause();
  play.Keys("space");
  play.Pause();
  play.Keys("2");
  ASSERT_EQ(play.Game().Wait(20s), 0) << Slurp(dir / "game.err");
  EXPECT_EQ(Slurp(dir / "game.out").rfind("cleared after ", 0), 0u) << Slurp(dir / "game.out");
  ExpectReplayedExactly(dir, 0);
}

TEST_F(PlayWindow, ClosingTheWindowMidSessionStillWritesARecordingThatReplays) {
  FixtureRoom room;
  room.blocks = {{0, 0, 5, '9'}};
  WindowPlay& play = Play(room, kRecorded);
  const TempDir& dir = dir_;
  play.Keys("4 Right");
  play.Pause();
  ASSERT_TRUE(x_->CloseWindow(play.Window()));
  ASSERT_EQ(play.Game().Wait(10s), 1) << Slurp(dir / "game.err");
  EXPECT_EQ(Slurp(dir / "game.out").rfind("ended by Esc after ", 0), 0u);
  EXPECT_NE(Slurp(dir / "rec.script").find(" key Esc\n"), std::string::npos);
  ExpectReplayedExactly(dir, 1);
}

// The debugger on a script: opened frozen at frame 200, ten frames on,
// five back, a push there and Esc. The push is a branch from frame 206 on
// (the script's later lines dropped), and the recording replays headless
// to the window's end, state and picture; the ball's way (F9) shows in the
// window and not in --png.
TEST_F(PlayWindow, ASessionSteppedBackAndBranchedFromAScriptReplaysExactly) {
  FixtureRoom room;
  room.blocks = {{0, 0, 5, '9'}, {5, 5, 0, '9'}, {0, 5, 0, 'F'}};
  dir_.Write("given.script", "10 key 4\n150 key 2\n400 key 6\n600 key Esc\n");
  std::vector<std::string> options = {"--script", "given.script", "--from", "200"};
  options.insert(options.end(), kRecorded.begin(), kRecorded.end());
  WindowPlay& play = Play(room, options);
  const TempDir& dir = dir_;
  const Screenshot frozen = x_->TakeWhen(play.Window(), [](const Screenshot&) { return true; });
  play.Keys("F9");
  const Screenshot path =
      x_->TakeWhen(play.Window(), [&](const Screenshot& s) { return s.rgb != frozen.rgb; });
  EXPECT_NE(path.rgb, frozen.rgb) << "F9 shows the ball's way";
  play.Keys("F8 F8 F8 F8 F8 F8 F8 F8 F8 F8");
  play.Keys("F7 F7 F7 F7 F7");
  play.Pause();
  play.Keys("1");
  play.Pause();
  play.Keys("Escape");
  ASSERT_EQ(play.Game().Wait(10s), 1) << Slurp(dir / "game.err");
  EXPECT_EQ(Slurp(dir / "game.out").rfind("ended by Esc after 206 frames", 0), 0u)
      << Slurp(dir / "game.out");
  const std::string recording = Slurp(dir / "rec.script");
  EXPECT_NE(recording.find("\n10 key 4\n150 key 2\n206 key 1\n"), std::string::npos) << recording;
  for (const char* gone : {"key 6", "600 ", "F6", "F7", "F8", "F9"}) {
    EXPECT_EQ(recording.find(gone), std::string::npos) << gone << " in\n" << recording;
  }
  ExpectReplayedExactly(dir, 1);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Waits until the file holds the text (so many times), for a few seconds
// at most.
bool Says(const std::filesystem::path& file, const std::string& text, size_t times = 1) {
  for (int i = 0; i < 100 && Count(Slurp(file), text) < times; ++i) {
    std::this_thread::sleep_for(50ms);
  }
  return Count(Slurp(file), text) >= times;
}

TEST_F(PlayWindow, WatchPlaysTheRoomAgainWhenItsFileIsSaved) {
  const TempDir& dir = dir_;
  FixtureRoom first;
  first.blocks = {{0, 0, 5}, {5, 5, 0, '3'}};
  FixtureRoom second;
  second.name = "Saved room";
  second.blocks = {{2, 0, 2, '5'}, {0, 2, 0}, {5, 2, 5, '7'}, {3, 5, 1}};
  dir.Write("room.txt", first.Text());
  dir.Write("second.txt", second.Text());
  const RoomPicture firstPicture = RoomPictureOf(dir, "room.txt");
  const RoomPicture secondPicture = RoomPictureOf(dir, "second.txt");
  WindowPlay& play = Play(first, {"--watch", "--record", "rec.script"});

  // Saved by renaming a new file over it, as many editors do.
  dir.Write("new.txt", second.Text());
  std::filesystem::rename(dir / "new.txt", dir / "room.txt");
  EXPECT_GT(Agreement(play.Shows(secondPicture), secondPicture.rgb, secondPicture.pixels), 0.9);
  EXPECT_TRUE(Says(dir / "game.out", "room.txt: ok, 4 blocks\n"));

  // Saved in place so that it no longer reads: the play-test goes on.
  dir.Write("room.txt", "Broken room\r\n21\r\n");
  EXPECT_TRUE(Says(dir / "game.out", "room.txt: invalid, "));
  EXPECT_EQ(play.Game().Wait(0ms), -1);
  EXPECT_GT(Agreement(play.Shows(secondPicture), secondPicture.rgb, secondPicture.pixels), 0.9);
  EXPECT_EQ(Count(Slurp(dir / "game.out"), "stopped after "), 1u);

  // Mended in place, and played; an end stays in the window until a key,
  // said over its last frame (white text at the top, left of the clock).
  dir.Write("room.txt", first.Text());
  const Screenshot playing = play.Shows(firstPicture);
  EXPECT_GT(Agreement(playing, firstPicture.rgb, firstPicture.pixels), 0.9);
  const auto whiteAtTop = [](const Screenshot& s) {
    int n = 0;
    for (int y = 0; y < s.height * 34 / 200; ++y)
      for (int x = 0; x < s.width * 55 / 100; ++x) n += s.At(x, y) == 0xFFFFFF;
    return n;
  };
  EXPECT_LT(whiteAtTop(playing), 500);
  play.Keys("Escape");
  EXPECT_TRUE(Says(dir / "game.out", "ended by Esc after "));
  const Screenshot ended =
      x_->TakeWhen(play.Window(), [&](const Screenshot& s) { return whiteAtTop(s) > 2000; });
  EXPECT_GT(whiteAtTop(ended), 2000) << "the end is said in the window";
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(play.Game().Wait(0ms), -1);
  play.Keys("x");
  // F5 plays again at any time.
  play.Pause();
  play.Keys("F5");
  EXPECT_TRUE(Says(dir / "game.out", "stopped after ", 3));
  play.Pause();
  ASSERT_TRUE(x_->CloseWindow(play.Window()));
  EXPECT_EQ(play.Game().Wait(10s), 1) << Slurp(dir / "game.err");
  EXPECT_EQ(Slurp(dir / "game.err"), "");

  // Each play-test has its recording, which replays as it went.
  const std::string out = Slurp(dir / "game.out");
  std::vector<std::string> ends;
  const std::string playedIn[] = {"room.txt", "second.txt", "room.txt", "room.txt", "room.txt"};
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" after ") != std::string::npos) ends.push_back(line.substr(0, line.find(", ")));
  }
  ASSERT_EQ(ends.size(), 5u) << out;
  for (int n = 1; n <= 5; ++n) {
    const std::string recording = n == 1 ? "rec.script" : "rec." + std::to_string(n) + ".script";
    const ProgramResult replay = RunProgram(
        PlayProgram("qroomtool"), {"play", playedIn[n - 1], "--script", recording}, dir.path());
    EXPECT_EQ(replay.out, ends[n - 1] + "\n") << recording;
  }
}

}  // namespace
}  // namespace qrk::test
