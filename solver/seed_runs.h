#pragma once
// A script played with many seeds of the random generator, side by side:
// whether its room's play is a matter of luck.
#include <cstdint>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "playtest/play_observer.h"
#include "room/game_state.h"
#include "session/seed_range.h"

namespace qrk {

struct SeedOutcome {
  uint64_t seed = 0;
  PlayEnd end = PlayEnd::kNoGraphics;
  int64_t frames = 0;  // the pages shown
  // Whether the play drew on the random generator once it had started,
  // for what shapes it (roaming blocks, breeders, the random item; not
  // the figure's pose): only then can another seed end it otherwise.
  bool drewOnGenerator = false;
};

// room: as read, with pushMode and soundOn set; options: the play's, its
// script among them, each run with one of seeds instead of its own; on
// jobs threads. In the order of seeds.
std::vector<SeedOutcome> PlayWithSeeds(const GameState& room, const HeadlessOptions& options,
                                       const std::vector<uint64_t>& seeds, int jobs);

}  // namespace qrk
