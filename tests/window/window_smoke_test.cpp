// The real window under a virtual X display: qroomkit -t shows the room, a
// key pushes the ball, Esc ends the play-test, and the console lines are
// those of a successful run; through the picture path the program chooses
// for Xvfb's software OpenGL and through the renderer asked for by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/window/x_session.h"

namespace qrk::test {
namespace {

using namespace std::chrono_literals;

// Whether the process has an OpenGL driver mapped.
bool LoadedOpenGl(pid_t pid) {
  const std::string maps = Slurp("/proc/" + std::to_string(pid) + "/maps");
  return maps.find("libGLX") != std::string::npos || maps.find("_dri.so") != std::string::npos;
}

void PlayRoomWithKeysUntilEsc(const std::vector<std::string>& env, bool throughOpenGl) {
  TempDir dir;
  std::filesystem::copy_file(PlayProgram("sprites.csp"), dir / "sprites.csp");
  FixtureRoom room;
  room.name = "Window room";
  room.blocks = {{0, 0, 5}, {5, 5, 0, '3'}};
  dir.Write("room.txt", room.Text());

  // What the window must show: the first frame, and a frame after "2".
  const IndexedImage first = HeadlessFrame(dir, "room.txt", "1 key Esc\n", "1");
  const IndexedImage otherSky = HeadlessFrame(dir, "room.txt", "1 key Esc\n", "2");
  const IndexedImage pushed = HeadlessFrame(dir, "room.txt", "1 key 2\n2 key Esc\n", "1");
  ASSERT_EQ(first.pixels.size(), 64000u);
  ASSERT_EQ(otherSky.pixels.size(), 64000u);
  ASSERT_EQ(pushed.pixels.size(), 64000u);
  const std::vector<uint32_t> firstRgb = FrameColours(first), pushedRgb = FrameColours(pushed);
  // The room: what the view shows whatever the stars behind it (which the
  // window draws from its own seed). The push box of direction 1: where
  // the pushed frame differs from the first.
  std::vector<int> roomPixels, boxPixels;
  for (int y = 3; y <= 163; ++y) {
    for (int x = 60; x <= 260; ++x) {
      const int i = y * 320 + x;
      if (first.pixels[i] != 0 && first.pixels[i] == otherSky.pixels[i]) roomPixels.push_back(i);
    }
  }
  for (int y = 173; y <= 193; ++y) {
    for (int x = 160; x <= 195; ++x) {
      if (firstRgb[y * 320 + x] != pushedRgb[y * 320 + x]) boxPixels.push_back(y * 320 + x);
    }
  }
  ASSERT_GT(roomPixels.size(), 100u);
  ASSERT_GT(boxPixels.size(), 20u);

  const XSession x(dir.path());
  ASSERT_TRUE(x.Started());
  std::vector<std::string> gameEnv = env;
  gameEnv.push_back(x.DisplayVariable());
  Process game({PlayProgram("qroomkit").string(), "-t", "room.txt", "-ns"}, dir.path(), gameEnv,
               dir / "game.out", dir / "game.err");
  const std::string window = x.FindWindow();
  ASSERT_FALSE(window.empty()) << Slurp(dir / "game.err");
  ASSERT_EQ(x.Run("xdotool windowfocus --sync " + window), 0);
  const Screenshot shown = x.TakeWhen(
      window, [&](const Screenshot& s) { return Agreement(s, firstRgb, roomPixels) > 0.9; });
  EXPECT_EQ(shown.width * 3, shown.height * 4);  // 4:3, as large as fits
  EXPECT_GT(Agreement(shown, firstRgb, roomPixels), 0.9);
  EXPECT_LT(Agreement(shown, pushedRgb, boxPixels), 0.1);
  EXPECT_EQ(LoadedOpenGl(game.Pid()), throughOpenGl);

  ASSERT_EQ(x.Run("xdotool key 2"), 0);
  const Screenshot afterPush = x.TakeWhen(
      window, [&](const Screenshot& s) { return Agreement(s, pushedRgb, boxPixels) > 0.9; });
  EXPECT_GT(Agreement(afterPush, pushedRgb, boxPixels), 0.9);

  ASSERT_EQ(x.Run("xdotool key Escape"), 0);
  EXPECT_EQ(game.Wait(10s), 0) << Slurp(dir / "game.err");
  EXPECT_EQ(Slurp(dir / "game.out"), "\nQuorbix room editor\n\n\n");
  EXPECT_EQ(Slurp(dir / "game.err"), "");
}

// Xvfb's OpenGL is Mesa's software renderer: the window scales the
// picture itself and never makes an OpenGL context.
TEST(Window, PlaysARoomWithKeysUntilEsc) { PlayRoomWithKeysUntilEsc({}, false); }

TEST(Window, PlaysARoomThroughTheRendererAskedForByName) {
  PlayRoomWithKeysUntilEsc({"SDL_RENDER_DRIVER=opengl"}, true);
}

TEST(Window, WithoutADisplayTheProgramSaysSoAndStops) {
  TempDir dir;
  std::filesystem::copy_file(PlayProgram("sprites.csp"), dir / "sprites.csp");
  dir.Write("room.txt", FixtureRoom{}.Text());
  const ProgramResult r = RunProgram(PlayProgram("qroomkit"), {"-t", "room.txt"}, dir.path(),
                                     {"env", "DISPLAY=:65000", "SDL_VIDEODRIVER=x11"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out, "\nQuorbix room editor\n\nSorry, VGA videocard not found (& required)\n\n");
}

// With no display of any kind (no X, no Wayland, no runtime directory), the
// one line on standard error is the program's own.
TEST(Window, WithoutAnyDisplayOnlyTheProgramsLineIsOnStandardError) {
  TempDir dir;
  std::filesystem::copy_file(PlayProgram("sprites.csp"), dir / "sprites.csp");
  dir.Write("room.txt", FixtureRoom{}.Text());
  const ProgramResult r =
      RunProgram(PlayProgram("qroomtool"), {"play", "room.txt", "--window"}, dir.path(),
                 {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR", "-u",
                  "SDL_VIDEODRIVER"});
  EXPECT_EQ(r.exitStatus, 2);
  EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.rfind("No display: ", 0), 0u) << r.err;
}

// A program copied without the module beside it has no window, and says why.
TEST(Window, WithoutItsWindowModuleTheProgramSaysSoAndStops) {
  TempDir dir;
  std::filesystem::copy_file(PlayProgram("qroomkit"), dir / "qroomkit");
  std::filesystem::copy_file(PlayProgram("sprites.csp"), dir / "sprites.csp");
  FixtureRoom room;
  room.blocks = {{0, 0, 5}};
  dir.Write("room.txt", room.Text());
  const ProgramResult r = RunProgram(dir / "qroomkit", {"-t", "room.txt"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.out, "\nQuorbix room editor\n\nSorry, VGA videocard not found (& required)\n\n");
  EXPECT_EQ(r.err.rfind("No display: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("qrk_sdl.so"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace qrk::test
