#pragma once
// The backend of a plain command-line run: console on the standard
// streams, the real clock, a real wait, no picture and no input. The SDL
// backend builds the window, the keyboard, the mouse and the sound on it.
#include <chrono>

#include "platform/backend.h"

namespace qrk {

class SystemBackend : public Backend {
 public:
  SystemBackend();
  void ConsoleLine(std::string_view line) override;
  void ErrorLine(std::string_view line) override;
  int64_t Microseconds() override;
  int32_t TimeOfDay() override;
  uint64_t RandomSeed() override;
  bool SetGraphics(bool on) override;
  void PageShown(const VideoAdapter& video) override;
  void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) override;
  void Tone(uint32_t hz) override;
  void Wait(uint32_t milliseconds) override;
  void Idle() override;
  void SleepUntil(int64_t microseconds) override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace qrk
