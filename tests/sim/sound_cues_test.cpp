/*
 * Checks which tones the sound cues play, how long they last and how long they hold up the step,
 * using the recorded speaker and clock.
 */
#include "sim/sound_cues.h"

#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

using SoundCueTest = SimTest;
using Played = std::vector<std::pair<uint32_t, int64_t>>;

// Bits 0 and 1 of bounceFaces stand for x, 2 and 3 for y, 4 and 5 for z. One bounced axis above
// 0.04 in size is enough, as z is in the last case.
TEST_F(SoundCueTest, BounceClicksOnlyWhenABouncedAxisIsFastEnough) {
  struct Case {
    uint8_t faces;
    Vec3 vel;
    bool clicks;
  };
  const Case cases[] = {
      {1 << 1, {-0.05f, 0, 0}, true},
      {1 << 1, {-0.03f, 0, 0}, false},
      {1 << 0, {0.04f, 0, 0}, false},        // 0.04 itself is silent
      {1 << 2, {0.9f, 0.01f, 0.9f}, false},  // only the bounced axis counts
      {(1 << 2) | (1 << 5), {0, 0.01f, -0.2f}, true},
  };
  for (const Case& c : cases) {
    backend.tones.clear();
    g.bounceFaces = c.faces;
    g.ballVel = c.vel;
    PlayBounceCue(g, machine);
    EXPECT_EQ(Tones(), (c.clicks ? Played{{400, 3000}} : Played{})) << int(c.faces);
  }
}

// With sound off the hit cue still takes its 4000 microseconds, while the pickup cue takes none.
TEST_F(SoundCueTest, CuesWithAndWithoutSound) {
  struct Case {
    void (*cue)(const GameState&, Machine&);
    uint8_t soundOn;
    Played tones;
    int64_t micros;  // how long the cue held up the step
  };
  Played sweep;
  for (uint32_t hz = 2500; hz <= 6000; hz += 500) sweep.emplace_back(hz, 1000);
  const Case cases[] = {
      {PlayHitCue, 1, {{5000, 4000}}, 4000},
      {PlayHitCue, 0, {}, 4000},
      {PlayPickupCue, 1, sweep, 8000},
      {PlayPickupCue, 0, {}, 0},
      {PlayBounceCue, 0, {}, 0},
  };
  for (const Case& c : cases) {
    backend.tones.clear();
    g.soundOn = c.soundOn;
    // A bounce fast enough to click, so that only soundOn can silence the bounce cue.
    g.bounceFaces = 1 << 1;
    g.ballVel = Vec3{-1, 0, 0};
    const int64_t start = backend.micros;
    c.cue(g, machine);
    EXPECT_EQ(Tones(), c.tones);
    EXPECT_EQ(backend.micros - start, c.micros);
    if (!backend.tones.empty()) {
      EXPECT_EQ(backend.tones.back().hz, 0u);  // ends silent
    }
  }
}

}  // namespace
}  // namespace qrk::test
