#pragma once
// A display unit on a recording machine, drawing into a page of its own
// that sits between guard bytes, so a write outside the page shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "display/vga.h"
#include "platform/machine.h"
#include "tests/support/recording_backend.h"

namespace qrk::test {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

class PageTest : public ::testing::Test {
 protected:
  static constexpr int kGuard = 4096;
  static constexpr uint8_t kBackground = 0xEE;
  static constexpr uint8_t kGuardByte = 0xA5;

  PageTest() : machine_(backend_), buffer_(kPageBytes + 2 * kGuard, kGuardByte) {
    StartDisplayUnit(unit_, machine_);
    std::fill_n(page(), kPageBytes, kBackground);
    SetDrawTarget(unit_, page());
  }
  ~PageTest() override {
    const bool guardsKept = std::all_of(buffer_.begin(), buffer_.begin() + kGuard,
                                        [](uint8_t b) { return b == kGuardByte; }) &&
                            std::all_of(buffer_.end() - kGuard, buffer_.end(),
                                        [](uint8_t b) { return b == kGuardByte; });
    EXPECT_TRUE(guardsKept) << "a write landed outside the page";
  }

  uint8_t* page() { return buffer_.data() + kGuard; }
  uint8_t At(int x, int y) { return page()[y * kScreenWidth + x]; }
  void Clear() { std::fill_n(page(), kPageBytes, kBackground); }
  // The pixels that no longer hold the background.
  PixelSet Changed() {
    PixelSet set;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (At(x, y) != kBackground) set.insert({x, y});
    return set;
  }

  RecordingBackend backend_;
  Machine machine_;
  DisplayUnit unit_;

 private:
  std::vector<uint8_t> buffer_;
};

}  // namespace qrk::test
