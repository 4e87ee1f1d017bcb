#pragma once
// A scripted play-test shown in the web page as it runs. Every service is
// the scripted backend's (its virtual clock and its script make the run
// what it is, the same as without a page); the page only shows its pages
// and, at real speed, keeps pace with its clock and sounds its tones.
// As fast as it can, the run still gives the browser its turn now and
// then. The page's button to end the play-test acts as closing a window.
#include <cstdint>

#include "platform/backend.h"

namespace qrk {

class WatchedBackend : public Backend {
 public:
  WatchedBackend(Backend& scripted, bool realSpeed);

  void ConsoleLine(std::string_view line) override { scripted_.ConsoleLine(line); }
  // The run time's error report goes to the page, as qroomtool's to its
  // standard error.
  void ErrorLine(std::string_view line) override;
  int64_t Microseconds() override { return scripted_.Microseconds(); }
  int32_t TimeOfDay() override { return scripted_.TimeOfDay(); }
  uint64_t RandomSeed() override { return scripted_.RandomSeed(); }
  int64_t FreeHeapMemory() override { return scripted_.FreeHeapMemory(); }
  void SetCaption(std::string_view caption) override;
  bool SetGraphics(bool on) override;
  void PageShown(const VideoAdapter& video) override;
  void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) override;
  void PointerMoved(int driverX, int driverY) override { scripted_.PointerMoved(driverX, driverY); }
  void PlayStarted() override { scripted_.PlayStarted(); }
  void Tone(uint32_t hz) override;
  void Wait(uint32_t milliseconds) override;
  void Idle() override;

 private:
  Backend& scripted_;
  bool realSpeed_;
  int64_t startMicros_ = 0;     // the page's clock when the scripted clock was at 0
  int64_t lastTurnMicros_ = 0;  // when the browser last had its turn
  bool closeRequested_ = false;
  bool escDue_ = false;
  uint32_t hz_ = 0;
};

}  // namespace qrk
