// Sin, Cos and ArcTan against glibc's for every one of the 2^32 floats.
// Minutes of work, so it runs only when asked for:
//   QRK_EXHAUSTIVE=1 ctest --test-dir build -L exhaustive
// It takes about 100 s on six threads of this project's machines.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/support/reference_arithmetic.h"

namespace qrk {
namespace {

TEST(Trigonometry, MatchesGlibcOnEveryFloat) {
  if (!std::getenv("QRK_EXHAUSTIVE")) GTEST_SKIP() << "set QRK_EXHAUSTIVE=1 to run it";
  if (!test::kHasGlibc) GTEST_SKIP() << "glibc's functions are the reference";
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  std::atomic<uint64_t> mismatches{0}, first{UINT64_MAX};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (uint64_t bits = t; bits < (uint64_t{1} << 32); bits += threads) {
        float x;
        const uint32_t b = static_cast<uint32_t>(bits);
        std::memcpy(&x, &b, sizeof x);
        if (!test::SameAsGlibc(x)) {
          ++mismatches;
          uint64_t seen = first.load();
          while (bits < seen && !first.compare_exchange_weak(seen, bits)) {
          }
        }
      }
    });
  }
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(mismatches.load(), 0u) << "the first at float bits " << std::hex << first.load();
}

}  // namespace
}  // namespace qrk
