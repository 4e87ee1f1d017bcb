#pragma once
// A backend on which nothing moves: no clock, no input, a speaker whose
// waits cost nothing, and a picture that is accepted and not shown. What a
// benchmark measures is then the game code alone.
#include "platform/backend.h"

namespace qrk {

class StillBackend : public Backend {
 public:
  void ConsoleLine(std::string_view) override {}
  void ErrorLine(std::string_view) override {}
  int64_t Microseconds() override { return 0; }
  int32_t TimeOfDay() override { return 0; }
  uint64_t RandomSeed() override { return 1; }
  bool SetGraphics(bool) override { return true; }
  void PageShown(const VideoAdapter&) override {}
  void PumpEvents(KeyboardBuffer&, MouseDriver&) override {}
  void Tone(uint32_t) override {}
  void Wait(uint32_t) override {}
  void Idle() override {}
};

}  // namespace qrk
