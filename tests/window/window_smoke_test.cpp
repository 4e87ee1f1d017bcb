// The real window once, under a virtual X display: qroomkit -t shows the
// room, a key pushes the ball, Esc ends the play-test, and the console
// lines are those of a successful run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/png/page_png.h"
#include "platform/sdl/sdl_input.h"
#include "tests/playtest/fixture_room.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk::test {
namespace {

using namespace std::chrono_literals;

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A program running beside the test, stopped when the object goes.
class Process {
 public:
  // Standard output to out, standard error to err.
  Process(std::vector<std::string> argv, const std::filesystem::path& dir,
          const std::vector<std::string>& env, const std::filesystem::path& out,
          const std::filesystem::path& err, int keepFd = -1) {
    pid_ = fork();
    if (pid_ != 0) return;
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (outFd < 0 || errFd < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(outFd, 1);
    dup2(errFd, 2);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    for (int f = 3; f < 256; ++f) {
      if (f != keepFd) close(f);
    }
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ~Process() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The exit status, or -1 when it is still running after the timeout.
  int Wait(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A window's picture from xwd: 24-bit colour at 32 bits a pixel.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

uint32_t Be32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
         uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

int Shift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

bool ReadXwd(const std::string& bytes, Screenshot& shot) {
  if (bytes.size() < 100) return false;
  const uint32_t headerSize = Be32(bytes, 0), width = Be32(bytes, 16), height = Be32(bytes, 20);
  const uint32_t byteOrder = Be32(bytes, 28), bitsPerPixel = Be32(bytes, 44);
  const uint32_t bytesPerLine = Be32(bytes, 48), ncolors = Be32(bytes, 76);
  const uint32_t masks[3] = {Be32(bytes, 56), Be32(bytes, 60), Be32(bytes, 64)};
  const size_t start = headerSize + size_t{ncolors} * 12;
  if (bitsPerPixel != 32 || bytes.size() < start + size_t{bytesPerLine} * height) return false;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  shot.rgb.resize(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const size_t at = start + size_t{y} * bytesPerLine + size_t{x} * 4;
      uint32_t p = 0;
      for (int i = 0; i < 4; ++i) {
        const uint32_t b = uint8_t(bytes[at + i]);
        p |= byteOrder == 0 ? b << (8 * i) : b << (8 * (3 - i));
      }
      uint32_t c = 0;
      for (int k = 0; k < 3; ++k) c = c << 8 | ((p & masks[k]) >> Shift(masks[k]));
      shot.rgb[size_t{y} * width + x] = c;
    }
  }
  return true;
}

// The colour of each screen pixel of a headless frame.
std::vector<uint32_t> FrameColours(const IndexedImage& frame) {
  std::vector<uint32_t> rgb;
  for (uint8_t i : frame.pixels) {
    const auto& p = frame.palette[i];
    rgb.push_back(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
  }
  return rgb;
}

// The share of the given screen pixels whose colour in the window is the
// frame's.
double Agreement(const Screenshot& shot, const std::vector<uint32_t>& frame,
                 const std::vector<int>& pixels) {
  int same = 0;
  for (int i : pixels) {
    const sdl::Point p = sdl::ScreenToWindow(i % 320, i / 320, shot.width, shot.height);
    same += shot.At(p.x, p.y) == frame[i];
  }
  return pixels.empty() ? 0 : double(same) / pixels.size();
}

TEST(Window, PlaysARoomWithKeysUntilEsc) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
    ASSERT_TRUE(OnPath(tool)) << tool << " is missing: scripts/deps.sh installs it";
  }
  TempDir dir;
  std::filesystem::copy_file(PlayProgram("sprites.csp"), dir / "sprites.csp");
  FixtureRoom room;
  room.name = "Window room";
  room.blocks = {{0, 0, 5}, {5, 5, 0, '3'}};
  dir.Write("room.txt", room.Text());

  // What the window must show: the first frame, and a frame after "2".
  auto headless = [&](const std::string& script, const std::string& png, const char* seed) {
    dir.Write("s.script", script);
    const ProgramResult r = RunProgram(
        PlayProgram("qroomtool"),
        {"play", "room.txt", "--script", "s.script", "--png", png, "--seed", seed}, dir.path());
    IndexedImage image;
    std::string error;
    EXPECT_EQ(r.exitStatus, 1) << r.err;  // ended by Esc, not cleared
    EXPECT_TRUE(ReadIndexedPng((dir / png).string(), image, error)) << error;
    return image;
  };
  const IndexedImage first = headless("1 key Esc\n", "first.png", "1");
  const IndexedImage otherSky = headless("1 key Esc\n", "other.png", "2");
  const IndexedImage pushed = headless("1 key 2\n2 key Esc\n", "pushed.png", "1");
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

  int displayPipe[2];
  ASSERT_EQ(pipe(displayPipe), 0);
  Process xvfb({"Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                "1280x1024x24", "-nolisten", "tcp"},
               dir.path(), {}, dir / "xvfb.log", dir / "xvfb.log", displayPipe[1]);
  close(displayPipe[1]);
  std::string number;
  char c;
  while (read(displayPipe[0], &c, 1) == 1 && c != '\n') number += c;
  close(displayPipe[0]);
  ASSERT_FALSE(number.empty()) << Slurp(dir / "xvfb.log");
  const std::string display = "DISPLAY=:" + number;
  auto x11 = [&](const std::string& command) {
    const std::string line = display + " " + command + " 2>>x11.log";
    return std::system(("cd '" + dir.path().string() + "' && " + line).c_str());
  };

  Process game({PlayProgram("qroomkit").string(), "-t", "room.txt", "-ns"}, dir.path(),
               {display, "SDL_AUDIODRIVER=dummy"}, dir / "game.out", dir / "game.err");
  std::string window;
  for (int i = 0; i < 250 && window.empty(); ++i) {
    std::this_thread::sleep_for(40ms);
    x11("xdotool search --onlyvisible --name . > window.id");
    std::string id = Slurp(dir / "window.id");
    window = id.substr(0, id.find('\n'));
  }
  ASSERT_FALSE(window.empty()) << Slurp(dir / "game.err");
  ASSERT_EQ(x11("xdotool windowfocus --sync " + window), 0);
  // The window's picture, taken until it shows what is wanted or a few
  // seconds have passed (a loaded machine may be slow to draw).
  auto screenshot = [&](auto wanted) {
    Screenshot shot;
    for (int i = 0; i < 50; ++i) {
      std::this_thread::sleep_for(100ms);
      if (x11("xwd -id " + window + " -silent -out window.xwd") == 0 &&
          ReadXwd(Slurp(dir / "window.xwd"), shot) && wanted(shot)) {
        break;
      }
    }
    return shot;
  };
  const Screenshot shown =
      screenshot([&](const Screenshot& s) { return Agreement(s, firstRgb, roomPixels) > 0.9; });
  EXPECT_EQ(shown.width * 3, shown.height * 4);  // 4:3, as large as fits
  EXPECT_GT(Agreement(shown, firstRgb, roomPixels), 0.9);
  EXPECT_LT(Agreement(shown, pushedRgb, boxPixels), 0.1);

  ASSERT_EQ(x11("xdotool key 2"), 0);
  const Screenshot afterPush =
      screenshot([&](const Screenshot& s) { return Agreement(s, pushedRgb, boxPixels) > 0.9; });
  EXPECT_GT(Agreement(afterPush, pushedRgb, boxPixels), 0.9);

  ASSERT_EQ(x11("xdotool key Escape"), 0);
  EXPECT_EQ(game.Wait(10s), 0) << Slurp(dir / "game.err");
  EXPECT_EQ(Slurp(dir / "game.out"), "\nQuorbix room editor\n\n\n");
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

}  // namespace
}  // namespace qrk::test
