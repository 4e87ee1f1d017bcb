#pragma once
// The window tests' virtual X display (Xvfb, 1280 x 1024, started and
// ended by the test) and what they do on it: run a program beside the
// test, find its window, send it keys, take its picture and compare it
// with the frames of a headless run.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/png/page_png.h"
#include "tests/support/temp_dir.h"

namespace qrk::test {

// A program running beside the test, killed if it is still running when
// the object goes.
class Process {
 public:
  // Runs argv in dir with env added, standard output to out and standard
  // error to err; keepFd stays open in it.
  Process(std::vector<std::string> argv, const std::filesystem::path& dir,
          const std::vector<std::string>& env, const std::filesystem::path& out,
          const std::filesystem::path& err, int keepFd = -1);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }
  // The exit status, or -1 when it is still running after the timeout.
  int Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

std::string Slurp(const std::filesystem::path& path);

// A window's picture: 24-bit colour, 0xRRGGBB.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

class XSession {
 public:
  // Starts the display; the test fails (fatally) where Xvfb, xdotool or
  // xwd are missing.
  explicit XSession(const std::filesystem::path& dir);

  bool Started() const { return !display_.empty(); }
  // "DISPLAY=:N", for the environment of a program on this display.
  const std::string& DisplayVariable() const { return display_; }
  // A shell command run on the display in the directory; its exit status.
  int Run(const std::string& command) const;
  // The program's window once it is shown, or "" after a few seconds.
  std::string FindWindow() const;
  // Asks the window to close, as a window manager's close button does.
  bool CloseWindow(const std::string& window) const;
  // The window's picture, taken until wanted(picture) holds or a few
  // seconds have passed (a loaded machine may be slow to draw).
  template <typename Wanted>
  Screenshot TakeWhen(const std::string& window, Wanted wanted) const {
    Screenshot shot;
    for (int i = 0; i < 50; ++i) {
      if (Take(window, shot) && wanted(shot)) break;
    }
    return shot;
  }

 private:
  bool Take(const std::string& window, Screenshot& shot) const;

  std::filesystem::path dir_;
  std::string display_;
  std::unique_ptr<Process> xvfb_;
};

// The colour of each screen pixel of a headless frame.
std::vector<uint32_t> FrameColours(const IndexedImage& frame);

// The frame qroomtool play shows last for the room file in dir, the
// script (which ends with Esc) and the seed.
IndexedImage HeadlessFrame(const TempDir& dir, const std::string& room, const std::string& script,
                           const std::string& seed);

// The share of the given screen pixels (indices into a 320 x 200 frame)
// whose colour in the window is the frame's.
double Agreement(const Screenshot& shot, const std::vector<uint32_t>& frame,
                 const std::vector<int>& pixels);

}  // namespace qrk::test
