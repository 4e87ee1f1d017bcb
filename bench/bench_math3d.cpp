// math3d's own sine, cosine and arctangent, as a moving ball's step calls
// them (the arctangents of two ratios, the sine and cosine of yaw and
// pitch), against the C library's double functions, which are their floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "math3d/trigonometry.h"

namespace qrk {
namespace {

struct StepAngles {
  float yaw, pitch, ratio;
};

std::vector<StepAngles> Angles() {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> yaw(-1.5707964f, 4.712389f), pitch(-1.5707964f, 1.5707964f),
      ratio(-3, 3);
  std::vector<StepAngles> angles(1024);
  for (StepAngles& a : angles) a = {yaw(random), pitch(random), ratio(random)};
  return angles;
}

template <typename Sine, typename Cosine, typename ArcTangent>
void BallStepTrigonometry(benchmark::State& state, Sine sine, Cosine cosine, ArcTangent arcTan) {
  const std::vector<StepAngles> angles = Angles();
  size_t i = 0;
  for (auto _ : state) {
    const StepAngles& a = angles[i++ % angles.size()];
    benchmark::DoNotOptimize(arcTan(a.ratio));
    benchmark::DoNotOptimize(arcTan(a.pitch * 0.6f));
    benchmark::DoNotOptimize(cosine(a.pitch));
    benchmark::DoNotOptimize(cosine(a.yaw));
    benchmark::DoNotOptimize(sine(a.pitch));
    benchmark::DoNotOptimize(sine(a.yaw));
  }
}

void BM_BallStepTrigonometry(benchmark::State& state) {
  BallStepTrigonometry(state, Sin, Cos, ArcTan);
}
BENCHMARK(BM_BallStepTrigonometry);

void BM_BallStepTrigonometryCLibrary(benchmark::State& state) {
  BallStepTrigonometry(
      state, [](float x) { return static_cast<float>(std::sin(static_cast<double>(x))); },
      [](float x) { return static_cast<float>(std::cos(static_cast<double>(x))); },
      [](float x) { return static_cast<float>(std::atan(static_cast<double>(x))); });
}
BENCHMARK(BM_BallStepTrigonometryCLibrary);

}  // namespace
}  // namespace qrk
