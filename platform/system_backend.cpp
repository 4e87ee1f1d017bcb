/*
 * Serves a run from the C library's streams and the system's clocks, and answers the calls for
 * graphics, events and tones without doing anything. Microseconds and SleepUntil count from the
 * same moment, the object's construction, so a reading of the one plus a delay is a deadline for
 * the other. TimeOfDay reads the wall clock instead, which can be set back, so it is no measure of
 * elapsed time.
 */
#include "platform/system_backend.h"

#include <cstdio>
#include <ctime>
#include <thread>

namespace qrk {

SystemBackend::SystemBackend() : start_(std::chrono::steady_clock::now()) {}

void SystemBackend::ConsoleLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void SystemBackend::ErrorLine(std::string_view line) {
  // Console output still buffered goes out first, so that it precedes the error where both streams
  // end up in one place.
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

int64_t SystemBackend::Microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

int32_t SystemBackend::TimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Hundredths of a second since local midnight: 13:02:03.45 gives 4680000 + 12000 + 300 + 45 =
  // 4692345.
  return local.tm_hour * 360000 + local.tm_min * 6000 + local.tm_sec * 100 +
         static_cast<int32_t>(now.tv_nsec / 10000000);
}

uint64_t SystemBackend::RandomSeed() { return static_cast<uint64_t>(TimeOfDay()); }

bool SystemBackend::SetGraphics(bool) { return false; }

void SystemBackend::PageShown(const VideoAdapter&) {}

void SystemBackend::PumpEvents(KeyboardBuffer&, MouseDriver&) {}

void SystemBackend::Tone(uint32_t) {}

void SystemBackend::Wait(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SystemBackend::Idle() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// A deadline already past returns at once.
void SystemBackend::SleepUntil(int64_t microseconds) {
  std::this_thread::sleep_until(start_ + std::chrono::microseconds(microseconds));
}

}  // namespace qrk
