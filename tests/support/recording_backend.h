#pragma once
// A backend for unit tests: a virtual clock that moves only through waits,
// idles and shown pages; console lines, tones and pages kept for checking.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace qrk::test {

struct ToneEvent {
  int64_t atMicros;
  uint32_t hz;  // 0: the speaker went silent
};

class RecordingBackend : public Backend {
 public:
  int64_t micros = 0;
  int32_t startTimeOfDay = 12 * 360000;
  uint64_t seed = 1;
  int64_t freeHeap = 1 << 30;
  bool graphicsAvailable = true;
  int64_t microsPerPage = 20000;
  std::vector<std::string> lines;
  std::vector<std::string> errorLines;
  std::vector<ToneEvent> tones;
  int pagesShown = 0;

  void ConsoleLine(std::string_view line) override { lines.emplace_back(line); }
  void ErrorLine(std::string_view line) override { errorLines.emplace_back(line); }
  int64_t Microseconds() override { return micros; }
  int32_t TimeOfDay() override;
  uint64_t RandomSeed() override { return seed; }
  int64_t FreeHeapMemory() override { return freeHeap; }
  bool SetGraphics(bool on) override { return !on || graphicsAvailable; }
  void PageShown(const VideoAdapter&) override;
  void PumpEvents(KeyboardBuffer&, MouseDriver&) override {}
  void Tone(uint32_t hz) override { tones.push_back({micros, hz}); }
  void Wait(uint32_t milliseconds) override { micros += int64_t{milliseconds} * 1000; }
  void Idle() override { micros += 1000; }
};

}  // namespace qrk::test
