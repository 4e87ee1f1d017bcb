#pragma once
// A script played with many seeds of the random generator, side by side:
// whether its room's play is a matter of luck.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "playtest/play_observer.h"
#include "room/game_state.h"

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

// The most seeds a range may hold.
inline constexpr uint64_t kMostSeeds = 100000;

// The seeds from first to last.
std::vector<uint64_t> SeedRange(uint64_t first, uint64_t last);

// "A-B" (or "A"), A no greater than B, at most kMostSeeds of them; empty
// when the text is not such a range.
std::vector<uint64_t> ParseSeedRange(std::string_view text);

// "A-B", or "A" for one seed: the range of seeds, which are consecutive.
std::string SeedRangeText(const std::vector<uint64_t>& seeds);

// "cleared with 97 of 100 seeds".
std::string SeedsClearedText(size_t cleared, size_t seeds);

}  // namespace qrk
