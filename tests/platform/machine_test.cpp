#include "platform/machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/recording_backend.h"

namespace qrk {
namespace {

using test::RecordingBackend;

struct Counter {
  Machine* machine;
  int calls = 0;
  int nested = 0;
  static void Tick(void* self) {
    auto* c = static_cast<Counter*>(self);
    ++c->calls;
    // A machine call from inside a tick must not run another tick.
    int before = c->calls;
    c->machine->GetTime();
    if (c->calls != before) ++c->nested;
  }
};

TEST(Machine, TicksRunAtSafePointsAtTheTimerRate) {
  RecordingBackend backend;
  Machine machine(backend);
  Counter counter{&machine};
  const TickVector bios = machine.GetTickVector();
  machine.SetTickVector(TickVector{&Counter::Tick, &counter});
  backend.micros = 1'000'000;   // one second: 18 ticks have fallen due
  EXPECT_EQ(counter.calls, 0);  // nothing runs until the foreground calls in
  machine.GetTime();
  EXPECT_EQ(counter.calls, 18);
  EXPECT_EQ(counter.nested, 0);
  machine.SetTickVector(bios);
  backend.micros = 2'000'000;
  machine.GetTime();
  EXPECT_EQ(counter.calls, 18);
  EXPECT_EQ(machine.BiosTickCalls(), 18);  // 36 ticks due in all
}

TEST(Machine, Mode13hAndTheDac) {
  RecordingBackend backend;
  Machine machine(backend);
  EXPECT_EQ(machine.GetVideoMode(), kTextMode);
  machine.SetVideoMode(kMode13h);
  EXPECT_EQ(machine.GetVideoMode(), kMode13h);
  const uint8_t rgb[6] = {63, 64, 1, 2, 3, 255};
  machine.WriteDacBlock(254, 2, rgb);
  uint8_t back[6] = {};
  machine.ReadDacBlock(254, 2, back);
  EXPECT_EQ(back[0], 63);
  EXPECT_EQ(back[1], 0);  // six bits per level
  EXPECT_EQ(back[5], 63);
}

TEST(Machine, RandomIsSeededAndInRange) {
  RecordingBackend backend;
  Machine a(backend), b(backend);
  a.SeedRandom(5);
  b.SeedRandom(5);
  for (int i = 0; i < 1000; ++i) {
    uint32_t r = a.Random(7);
    EXPECT_LT(r, 7u);
    EXPECT_EQ(r, b.Random(7));
  }
  EXPECT_EQ(a.Random(0), 0u);
}

}  // namespace
}  // namespace qrk
