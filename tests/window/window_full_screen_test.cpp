// Alt+Enter and resizes in any order: the window always shows the whole
// frame, letterboxed at 4:3. (Under Xvfb there is no window manager, so
// full screen is the window covering the display.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "platform/sdl/sdl_input.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/window/x_session.h"

namespace qrk::test {
namespace {

using namespace std::chrono_literals;

// Every pixel of the window outside the picture is black.
bool Letterboxed(const Screenshot& shot) {
  const sdl::Rect fit = sdl::FitPicture(shot.width, shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
      if (!inside && shot.At(x, y) != 0) return false;
    }
  }
  return true;
}

TEST(Window, AltEnterAndResizesAlwaysShowTheWholeFrame) {
  TempDir dir;
  std::filesystem::copy_file(PlayProgram("sprites.csp"), dir / "sprites.csp");
  FixtureRoom room;
  room.blocks = {{0, 0, 5}, {5, 5, 0, '3'}, {0, 5, 0, '7'}};
  dir.Write("room.txt", room.Text());
  // The whole screen but the stars: the room, the name, the panel.
  const IndexedImage first = HeadlessFrame(dir, "room.txt", "1 key Esc\n", "1");
  const IndexedImage otherSky = HeadlessFrame(dir, "room.txt", "1 key Esc\n", "2");
  ASSERT_EQ(first.pixels.size(), 64000u);
  ASSERT_EQ(otherSky.pixels.size(), 64000u);
  const std::vector<uint32_t> frame = FrameColours(first);
  std::vector<int> fixed;
  for (int i = 0; i < 64000; ++i) {
    if (first.pixels[i] != 0 && first.pixels[i] == otherSky.pixels[i]) fixed.push_back(i);
  }
  ASSERT_GT(fixed.size(), 2000u);

  const XSession x(dir.path());
  ASSERT_TRUE(x.Started());
  Process game({PlayProgram("qroomkit").string(), "-t", "room.txt", "-ns"}, dir.path(),
               {x.DisplayVariable()}, dir / "game.out", dir / "game.err");
  const std::string window = x.FindWindow();
  ASSERT_FALSE(window.empty()) << Slurp(dir / "game.err");
  ASSERT_EQ(x.Run("xdotool windowfocus --sync " + window), 0);

  const std::string resize = "xdotool windowsize " + window + " ";
  struct Step {
    std::string command;
    sdl::Size size;  // the window's afterwards
  } steps[] = {
      {resize + "800 500", {800, 500}},
      {"xdotool key alt+Return", {1280, 1024}},  // full screen: the whole display
      {"xdotool key alt+Return", {800, 500}},    // back as it was
      {resize + "700 600", {700, 600}},
      {"xdotool key alt+Return", {1280, 1024}},
      {resize + "1000 700", {1000, 700}},      // resized while full screen
      {"xdotool key alt+Return", {700, 600}},  // back to the size before
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    ASSERT_EQ(x.Run(step.command), 0);
    const Screenshot shot = x.TakeWhen(window, [&](const Screenshot& s) {
      return s.width == step.size.w && s.height == step.size.h &&
             Agreement(s, frame, fixed) > 0.9 && Letterboxed(s);
    });
    EXPECT_EQ(shot.width, step.size.w);
    EXPECT_EQ(shot.height, step.size.h);
    EXPECT_GT(Agreement(shot, frame, fixed), 0.9);
    EXPECT_TRUE(Letterboxed(shot));
  }

  ASSERT_EQ(x.Run("xdotool key Escape"), 0);
  EXPECT_EQ(game.Wait(10s), 0) << Slurp(dir / "game.err");
}

}  // namespace
}  // namespace qrk::test
