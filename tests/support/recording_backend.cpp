/*
 * Reads and advances the virtual clock, so that showing a page costs time.
 */
#include "tests/support/recording_backend.h"

namespace qrk::test {

int32_t RecordingBackend::TimeOfDay() {
  // Hundredths of a second, wrapping at midnight: 10000 microseconds make one.
  return static_cast<int32_t>((startTimeOfDay + micros / 10000) % 8640000);
}

void RecordingBackend::PageShown(const VideoAdapter&) {
  ++pagesShown;
  micros += microsPerPage;
}

}  // namespace qrk::test
