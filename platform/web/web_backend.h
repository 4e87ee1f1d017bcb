#pragma once
// The machine in a web page: the page's console, the real clock, and while
// mode 13h is on its canvas (4:3, nearest neighbour, letterboxed by the
// page), the keyboard and the pointer over it, and the speaker on Web
// Audio. The page's own button to end the play-test acts as closing a
// window does. Built with emscripten: the program sleeps (Asyncify) to give
// the browser its turn at each page shown and while it waits.
#include "platform/system_backend.h"

namespace qrk {

class WebBackend : public SystemBackend {
 public:
  void ConsoleLine(std::string_view line) override;
  void ErrorLine(std::string_view line) override;
  void SetCaption(std::string_view caption) override;
  bool SetGraphics(bool on) override;
  void PageShown(const VideoAdapter& video) override;
  void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) override;
  void Tone(uint32_t hz) override { hz_ = hz; }
  void Wait(uint32_t milliseconds) override;
  void Idle() override;

 private:
  bool graphics_ = false;
  bool closeRequested_ = false;
  bool escDue_ = false;
  uint32_t hz_ = 0;
};

}  // namespace qrk
