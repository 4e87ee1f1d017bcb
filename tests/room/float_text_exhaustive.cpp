// Every one of the 2^32 floats: our shortest text is the C++ library's
// (std::to_chars) and reads back as the same float. Prints the first
// mismatches and exits 1 if there are any.
//   float_text_exhaustive [THREADS]
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "room/float_bits.h"
#include "room/float_text.h"
#include "room/number_text.h"

namespace {

// Guards both the count and the printing, which all workers share.
std::mutex reportLock;
uint64_t mismatches = 0;

void Report(uint32_t bits, const std::string& what) {
  std::lock_guard<std::mutex> hold(reportLock);
  // Counting goes on after the twentieth line, so the final total and the exit code cover
  // everything.
  if (++mismatches <= 20) std::printf("%08x: %s\n", bits, what.c_str());
}

void CheckRange(uint64_t first, uint64_t last) {
  // The counter has 64 bits because the last range ends at 2^32, which 32 bits cannot hold.
  for (uint64_t i = first; i < last; ++i) {
    const uint32_t bits = static_cast<uint32_t>(i);
    const float v = qrk::FloatFromBits(bits);
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    const std::string library(buffer, end);
    const std::string ours = qrk::ShortestFloatText(v);
    if (ours != library) Report(bits, ours + " instead of " + library);
    // Infinities and NaNs are compared as text only, since ParseRealText does not accept them.
    if (!std::isfinite(v)) continue;
    float back = 0;
    // Comparing bits keeps -0 apart from 0.
    if (qrk::ParseRealText(ours, back) != qrk::NumberText::kOk || qrk::FloatBits(back) != bits) {
      Report(bits, ours + " reads back as " + qrk::ShortestFloatText(back));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1]))
                                    : std::max(1u, std::thread::hardware_concurrency());
  const uint64_t total = uint64_t{1} << 32;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    // Multiplying before dividing makes each range end where the next begins, even when the
    // division leaves a remainder: three threads split at 1431655765 and 2863311530.
    workers.emplace_back(CheckRange, total * t / threads, total * (t + 1) / threads);
  }
  // After the joins no worker is left, so mismatches can be read without the lock.
  for (std::thread& w : workers) w.join();
  std::printf("%llu floats checked, %llu mismatches\n", static_cast<unsigned long long>(total),
              static_cast<unsigned long long>(mismatches));
  return mismatches == 0 ? 0 : 1;
}
