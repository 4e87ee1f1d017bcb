// The room editor's real window under a virtual X display: it shows what
// qroomtool edit --script shows, a key edits the room, Ctrl+S saves it, T
// plays it in the window until Esc and R keeps that play as the room's
// solution, and Esc with changes unsaved asks before it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/fixture_room.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/window/x_session.h"

namespace qrk::test {
namespace {

using namespace std::chrono_literals;

// The first frame the headless editor shows after the keys of frame 1.
IndexedImage HeadlessEditFrame(const TempDir& dir, const std::string& keys,
                               const std::string& seed) {
  std::string script;
  for (char c : keys) script += "1 key " + std::string(1, c) + "\n";
  dir.Write("edit.script", script + "1 shot edit.png\n");
  const ProgramResult r =
      RunProgram(PlayProgram("qroomtool"),
                 {"edit", "room.txt", "--script", "edit.script", "--seed", seed}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  IndexedImage image;
  std::string error;
  EXPECT_TRUE(ReadIndexedPng((dir / "edit.png").string(), image, error)) << error;
  return image;
}

// Waits until the window's caption is caption.
bool CaptionBecomes(const XSession& x, const TempDir& dir, const std::string& window,
                    const std::string& caption) {
  for (int i = 0; i < 250; ++i) {
    x.Run("xdotool getwindowname " + window + " > caption.txt");
    if (Slurp(dir / "caption.txt") == caption + "\n") return true;
    std::this_thread::sleep_for(40ms);
  }
  return false;
}

TEST(Window, TheEditorEditsSavesTestPlaysAndAsksBeforeLeavingUnsaved) {
  TempDir dir;
  std::filesystem::copy_file(PlayProgram("sprites.csp"), dir / "sprites.csp");
  FixtureRoom room;
  room.blocks = {{0, 0, 5}};
  const std::string text = room.Text();
  dir.Write("room.txt", text);

  const IndexedImage first = HeadlessEditFrame(dir, "", "1");
  const IndexedImage otherSky = HeadlessEditFrame(dir, "", "2");
  const IndexedImage placed = HeadlessEditFrame(dir, "L3", "1");
  ASSERT_EQ(first.pixels.size(), 64000u);
  ASSERT_EQ(otherSky.pixels.size(), 64000u);
  ASSERT_EQ(placed.pixels.size(), 64000u);
  // The room as the window must show it whatever its stars, and where the
  // block placed changes it.
  std::vector<int> roomPixels, blockPixels;
  for (int i = 0; i < 64000; ++i) {
    if (first.pixels[i] != 0 && first.pixels[i] == otherSky.pixels[i]) roomPixels.push_back(i);
    if (placed.pixels[i] != first.pixels[i] && first.pixels[i] == otherSky.pixels[i]) {
      blockPixels.push_back(i);
    }
  }
  ASSERT_GT(roomPixels.size(), 100u);
  ASSERT_GT(blockPixels.size(), 20u);
  const std::vector<uint32_t> firstRgb = FrameColours(first), placedRgb = FrameColours(placed);

  const XSession x(dir.path());
  ASSERT_TRUE(x.Started());
  Process editor({PlayProgram("qroomtool").string(), "edit", "room.txt", "-ns"}, dir.path(),
                 {x.DisplayVariable()}, dir / "edit.out", dir / "edit.err");
  const std::string window = x.FindWindow();
  ASSERT_FALSE(window.empty()) << Slurp(dir / "edit.err");
  ASSERT_EQ(x.Run("xdotool windowfocus --sync " + window), 0);
  const Screenshot shown = x.TakeWhen(
      window, [&](const Screenshot& s) { return Agreement(s, firstRgb, roomPixels) > 0.9; });
  EXPECT_GT(Agreement(shown, firstRgb, roomPixels), 0.9);

  ASSERT_EQ(x.Run("xdotool key l 3"), 0);
  const Screenshot edited = x.TakeWhen(
      window, [&](const Screenshot& s) { return Agreement(s, placedRgb, blockPixels) > 0.9; });
  EXPECT_GT(Agreement(edited, placedRgb, blockPixels), 0.9) << "the edit shows at once";

  ASSERT_EQ(x.Run("xdotool key ctrl+s"), 0);
  std::string saved = text;
  for (int i = 0; i < 100 && saved == text; ++i) {
    std::this_thread::sleep_for(20ms);
    saved = Slurp(dir / "room.txt");
  }
  ASSERT_NE(saved, text);
  auto g = std::make_unique<GameState>();
  ASSERT_TRUE(ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(saved.data()), saved.size()}));
  EXPECT_EQ(g->cellCodes[CellIndex(3, 2, 2)], 195) << "a kind-3 block right of the start";

  // The test-play, in the window: Esc ends it, and R keeps it as a
  // solution that replays headless to the end the editor said.
  ASSERT_EQ(x.Run("xdotool key t"), 0);
  ASSERT_TRUE(CaptionBecomes(x, dir, window, "qroomtool - Fixture room"));
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(x.Run("xdotool key Escape"), 0);
  ASSERT_TRUE(CaptionBecomes(x, dir, window, "qroomtool edit - room.txt"));
  ASSERT_EQ(x.Run("xdotool key r"), 0);
  for (int i = 0; i < 100 && !std::filesystem::exists(dir / "room.solution"); ++i) {
    std::this_thread::sleep_for(20ms);
  }
  const std::string said = Slurp(dir / "edit.out");
  ASSERT_TRUE(said.starts_with("ended by Esc after ")) << said;
  const ProgramResult replay = RunProgram(
      PlayProgram("qroomtool"), {"play", "room.txt", "--script", "room.solution"}, dir.path());
  EXPECT_EQ(replay.out, said.substr(0, said.find(", ")) + "\n") << Slurp(dir / "room.solution");

  // A change not saved: Esc asks, and the window stays until N.
  ASSERT_EQ(x.Run("xdotool key 5 Escape"), 0);
  EXPECT_EQ(editor.Wait(500ms), -1) << "still asking";
  ASSERT_EQ(x.Run("xdotool key n"), 0);
  EXPECT_EQ(editor.Wait(10s), 0) << Slurp(dir / "edit.err");
  EXPECT_EQ(Slurp(dir / "room.txt"), saved) << "the change left unsaved is not written";
  EXPECT_EQ(Slurp(dir / "edit.err"), "");
}

}  // namespace
}  // namespace qrk::test
