#pragma once
// The web page as a play-test's device (playtest/frame_driver.h), and the
// console of the page's program: the page's console lines, the real clock,
// and while mode 13h is on its canvas (4:3, nearest neighbour, letterboxed
// by the page), the keyboard and the pointer over it as input, and the
// speaker on Web Audio. The page's own button to end the play-test acts as
// closing a window does. Built with emscripten: the program sleeps
// (Asyncify) to give the browser its turn at each page shown, which waits
// for the display's refresh, and while it waits for time to pass.

#include <cstdint>
#include <utility>

#include "platform/system_backend.h"

namespace qrk {

class WebBackend : public SystemBackend {
 public:
  // deliversInput: the page's input goes into the machine's keyboard and
  // mouse as it is pumped, for a program that reads them itself (the
  // editor); otherwise only a frame driver takes it.
  explicit WebBackend(bool deliversInput = false) : deliversInput_(deliversInput) {}

  void ConsoleLine(std::string_view line) override;
  void ErrorLine(std::string_view line) override;
  void SetCaption(std::string_view caption) override;
  bool SetGraphics(bool on) override;
  // Now and then, for a run that goes faster than anybody watches.
  bool PictureWanted() override;
  void PageShown(const VideoAdapter& video) override;
  void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) override;
  void TakeInput(std::vector<InputEvent>& events) override;
  void PointerMoved(int driverX, int driverY) override;
  bool CloseRequested() const override { return closeRequested_; }
  // The page's timeline of the play-test.
  void ShowPlayPosition(int64_t frame, int64_t frames, bool frozen) override;
  int64_t TakeFrameWanted() override { return std::exchange(frameWanted_, 0); }
  void Tone(uint32_t hz) override { hz_ = hz; }
  // The tone sounds for that long; the driver lets the time pass.
  void Wait(uint32_t milliseconds) override;
  void Idle() override;
  void SleepUntil(int64_t microseconds) override;

 private:
  bool deliversInput_;
  bool graphics_ = false;
  bool closeRequested_ = false;
  int64_t lastShownMicros_ = 0;
  PointerMoves pointer_;
  uint32_t hz_ = 0;
  int64_t frameWanted_ = 0;
};

}  // namespace qrk
