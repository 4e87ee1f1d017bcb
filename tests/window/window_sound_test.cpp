// The speaker and the audio device: with -ns the play-test touches no
// sound at all, and without an audio device it says so in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/fixture_room.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/window/x_session.h"

namespace qrk::test {
namespace {

using namespace std::chrono_literals;

struct WindowRun {
  int exitStatus = -1;
  std::string out, err;
};

// qroomkit -t with the switches, under the wrapper, until its window has
// been shown a moment and Esc has ended it.
WindowRun PlayUntilEsc(const std::vector<std::string>& wrapper,
                       const std::vector<std::string>& switches,
                       const std::vector<std::string>& env) {
  TempDir dir;
  std::filesystem::copy_file(PlayProgram("sprites.csp"), dir / "sprites.csp");
  FixtureRoom room;
  room.blocks = {{0, 0, 5}};  // a room to clear, so that the play-test goes on
  dir.Write("room.txt", room.Text());
  const XSession x(dir.path());
  if (!x.Started()) return {};
  std::vector<std::string> argv = wrapper;
  argv.insert(argv.end(), {PlayProgram("qroomkit").string(), "-t", "room.txt"});
  argv.insert(argv.end(), switches.begin(), switches.end());
  std::vector<std::string> gameEnv = env;
  gameEnv.push_back(x.DisplayVariable());
  Process game(argv, dir.path(), gameEnv, dir / "game.out", dir / "game.err");
  const std::string window = x.FindWindow();
  EXPECT_FALSE(window.empty()) << Slurp(dir / "game.err");
  std::this_thread::sleep_for(500ms);  // frames, and a speaker opened after the first
  x.Run("xdotool windowfocus --sync " + window + " key Escape");
  WindowRun run;
  run.exitStatus = game.Wait(10s);
  run.out = Slurp(dir / "game.out");
  run.err = Slurp(dir / "game.err");
  return run;
}

// The lines of an strace log in which a file or socket of the sound
// libraries or servers was opened; their own shared libraries, which
// SDL's library needs to be loaded at all, do not count.
std::vector<std::string> SoundOpened(const std::string& log) {
  static const std::regex sound(
      "\"[^\"]*(alsa|asound|pulse|pipewire|jack|/dev/snd|/dev/dsp)"
      "[^\"]*\"");
  static const std::regex library("\\.so(\\.[0-9]+)*\"");
  std::vector<std::string> lines;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    std::smatch name;
    if (!std::regex_search(line, name, sound) || line.find("= -1") != std::string::npos) continue;
    if (std::regex_search(name.str(), library)) continue;
    lines.push_back(line);
  }
  return lines;
}

TEST(Window, WithoutSoundNoSoundLibraryFileOrServerIsOpened) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  TempDir logs;
  const std::string silent = (logs / "silent.log").string(),
                    sounding = (logs / "sound.log").string();
  auto traced = [](const std::string& log) {
    return Strace(log, {"-e", "trace=openat,open,connect"});
  };
  const WindowRun run = PlayUntilEsc(traced(silent), {"-ns"}, {});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> opened = SoundOpened(Slurp(silent));
  EXPECT_TRUE(opened.empty()) << opened.front();
  // The same trace sees the sound being set up when it is wanted.
  PlayUntilEsc(traced(sounding), {}, {});
  EXPECT_FALSE(SoundOpened(Slurp(sounding)).empty());
}

TEST(Window, WithoutAnAudioDeviceOneLineSaysSo) {
  // ALSA, told to use a device that does not exist, reports it in lines of
  // its own.
  const WindowRun run =
      PlayUntilEsc({}, {}, {"SDL_AUDIODRIVER=alsa", "AUDIODEV=qrk-no-such-device"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "\nQuorbix room editor\n\n\n");
  EXPECT_EQ(run.err.rfind("No sound: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace qrk::test
