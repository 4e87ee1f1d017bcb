#include "platform/sdl/sdl_speaker.h"

#include <gtest/gtest.h>

namespace qrk::sdl {
namespace {

int HalfPeriodsIn(const std::vector<int16_t>& s) {
  int flips = 1;
  for (size_t i = 1; i < s.size(); ++i) flips += s[i] != s[i - 1];
  return flips;
}

TEST(SquareWave, EachToneLastsItsWholeLength) {
  SquareWave wave(44100);
  std::vector<int16_t> samples;
  wave.Append(400, 3, samples);  // the bounce click
  EXPECT_EQ(samples.size(), 132u);
  // 400 Hz for 3 ms is 1.2 periods: three half periods begin in it.
  EXPECT_EQ(HalfPeriodsIn(samples), 3);
  for (int16_t v : samples) EXPECT_EQ(std::abs(v), SquareWave::kAmplitude);
  // The pickup sweep's 1 ms steps add up to 8 ms, not 8 rounded-down steps.
  samples.clear();
  for (uint32_t i = 1; i <= 8; ++i) wave.Append(2000 + 500 * i, 1, samples);
  EXPECT_EQ(samples.size(), 353u);  // 352.8, with the 0.3 the click left over
}

TEST(SquareWave, SilenceQueuesNothingButKeepsTime) {
  SquareWave wave(1000);
  std::vector<int16_t> samples;
  wave.Append(0, 4, samples);
  EXPECT_TRUE(samples.empty());
  wave.Append(250, 4, samples);  // 250 Hz at 1000 samples a second: 2 up, 2 down
  EXPECT_EQ(samples, (std::vector<int16_t>{6000, 6000, -6000, -6000}));
}

}  // namespace
}  // namespace qrk::sdl
