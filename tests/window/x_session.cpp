/*
 * Runs programs beside a test on a virtual X display and measures how far their windows match the
 * frames of a headless run. XSession's constructor starts the X server as a Process and learns its
 * display number through a pipe; Run puts that display before each command, and FindWindow and
 * Take read their answers from files those commands leave in the session's directory. Take decodes
 * an xwd dump into 0xRRGGBB values, the form FrameColours gives a headless frame, so Agreement can
 * compare the two as plain numbers.
 */
#include "tests/window/x_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/sdl/sdl_input.h"
#include "tests/support/run_program.h"

namespace qrk::test {

using namespace std::chrono_literals;

Process::Process(std::vector<std::string> argv, const std::filesystem::path& dir,
                 const std::vector<std::string>& env, const std::filesystem::path& out,
                 const std::filesystem::path& err, int keepFd) {
  // The parent returns at once with the child's id, or with -1 if fork failed, which the
  // destructor skips. Everything below runs in the child, which leaves only through execvp or
  // _exit and so never runs the test's own exit handlers.
  pid_ = fork();
  if (pid_ != 0) return;
  const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Both files are opened before chdir, so relative out and err paths count from the caller's
  // directory, not from dir.
  if (outFd < 0 || errFd < 0 || chdir(dir.c_str()) != 0) _exit(126);
  dup2(outFd, 1);
  dup2(errFd, 2);
  const int in = open("/dev/null", O_RDONLY);
  dup2(in, 0);
  // The program inherits nothing above descriptor 2 but keepFd. outFd, errFd and in go too, as
  // their duplicates on 0 to 2 remain.
  for (int f = 3; f < 256; ++f) {
    if (f != keepFd) close(f);
  }
  // putenv keeps the pointer itself; the strings in env stay alive until execvp replaces the
  // process.
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

Process::~Process() {
  // Once Wait has reaped the child, its id may belong to another process and must not be
  // signalled. The waitpid after the kill leaves no zombie.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

int Process::Wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      // A death by signal is told as the shell tells it: SIGKILL, 9, gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(20ms);
  }
  return -1;
}

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The casts to uint8_t keep a byte of 0x80 or more from being sign-extended over the higher bytes.
// The caller must make sure that at + 3 lies within s.
uint32_t Be32(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
         uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

// Counts the zero bits below the mask: 0xFF00 gives 8. The test of mask itself ends the loop for a
// mask of 0.
int Shift(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// A picture from xwd: 24-bit colour at 32 bits a pixel.
bool ReadXwd(const std::string& bytes, Screenshot& shot) {
  if (bytes.size() < 100) return false;
  const uint32_t headerSize = Be32(bytes, 0), width = Be32(bytes, 16), height = Be32(bytes, 20);
  const uint32_t byteOrder = Be32(bytes, 28), bitsPerPixel = Be32(bytes, 44);
  const uint32_t bytesPerLine = Be32(bytes, 48), ncolors = Be32(bytes, 76);
  const uint32_t masks[3] = {Be32(bytes, 56), Be32(bytes, 60), Be32(bytes, 64)};
  // The pixels follow the header and a colour table of 12 bytes an entry.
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
        // With byteOrder 0 the bytes 11 22 33 00 make 0x00332211, otherwise 0x11223300.
        p |= byteOrder == 0 ? b << (8 * i) : b << (8 * (3 - i));
      }
      uint32_t c = 0;
      // Red, green and blue are appended in turn: with masks FF0000, FF00 and FF, the pixel
      // 0x123456 makes c 0x12, 0x1234, then 0x123456.
      for (int k = 0; k < 3; ++k) c = c << 8 | ((p & masks[k]) >> Shift(masks[k]));
      shot.rgb[size_t{y} * width + x] = c;
    }
  }
  return true;
}

}  // namespace

XSession::XSession(const std::filesystem::path& dir) : dir_(dir) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
    if (!OnPath(tool)) {
      ADD_FAILURE() << tool << " is missing: scripts/deps.sh installs it";
      return;
    }
  }
  int displayPipe[2];
  if (pipe(displayPipe) != 0) return;
  xvfb_ = std::make_unique<Process>(
      // -noreset: by default the server resets when its last client leaves,
      // and a program that opens the display, closes it and opens it again
      // (SDL does, to see that X is there) can meet the reset and fail.
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                               "1280x1024x24", "-nolisten", "tcp", "-noreset"},
      dir, std::vector<std::string>{}, dir / "xvfb.log", dir / "xvfb.log", displayPipe[1]);
  // While the test held its own copy of the write end, the read below would never see end of file
  // if Xvfb died before writing its number.
  close(displayPipe[1]);
  std::string number;
  char c;
  while (read(displayPipe[0], &c, 1) == 1 && c != '\n') number += c;
  close(displayPipe[0]);
  if (number.empty()) {
    ADD_FAILURE() << "Xvfb did not start: " << Slurp(dir / "xvfb.log");
    return;
  }
  display_ = "DISPLAY=:" + number;
}

int XSession::Run(const std::string& command) const {
  const std::string line = display_ + " " + command + " 2>>x11.log";
  return std::system(("cd '" + dir_.string() + "' && " + line).c_str());
}

std::string XSession::FindWindow() const {
  // 250 waits of 40 ms make at least ten seconds. When several windows match, the first line's id
  // is taken.
  for (int i = 0; i < 250; ++i) {
    std::this_thread::sleep_for(40ms);
    Run("xdotool search --onlyvisible --name . > window.id");
    const std::string id = Slurp(dir_ / "window.id");
    if (!id.empty()) return id.substr(0, id.find('\n'));
  }
  return "";
}

bool XSession::Take(const std::string& window, Screenshot& shot) const {
  // Spaces out TakeWhen's tries, whose 50 rounds so last at least five seconds.
  std::this_thread::sleep_for(100ms);
  return Run("xwd -id " + window + " -silent -out window.xwd") == 0 &&
         ReadXwd(Slurp(dir_ / "window.xwd"), shot);
}

std::vector<uint32_t> FrameColours(const IndexedImage& frame) {
  std::vector<uint32_t> rgb;
  for (uint8_t i : frame.pixels) {
    const auto& p = frame.palette[i];
    rgb.push_back(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
  }
  return rgb;
}

IndexedImage HeadlessFrame(const TempDir& dir, const std::string& room, const std::string& script,
                           const std::string& seed) {
  dir.Write("headless.script", script);
  const ProgramResult r = RunProgram(
      PlayProgram("qroomtool"),
      {"play", room, "--script", "headless.script", "--png", "headless.png", "--seed", seed},
      dir.path());
  IndexedImage image;
  std::string error;
  EXPECT_EQ(r.exitStatus, 1) << r.err;  // ended by the script's Esc, not cleared
  EXPECT_TRUE(ReadIndexedPng((dir / "headless.png").string(), image, error)) << error;
  return image;
}

double Agreement(const Screenshot& shot, const std::vector<uint32_t>& frame,
                 const std::vector<int>& pixels) {
  int same = 0;
  for (int i : pixels) {
    // Index 6500 is x 100, y 20 in a frame 320 wide, then scaled to the window's size.
    const sdl::Point p = sdl::ScreenToWindow(i % 320, i / 320, shot.width, shot.height);
    same += shot.At(p.x, p.y) == frame[i];
  }
  // An empty list gives 0, no agreement, instead of a division by zero.
  return pixels.empty() ? 0 : double(same) / pixels.size();
}

}  // namespace qrk::test
