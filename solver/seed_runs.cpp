#include "solver/seed_runs.h"

#include <memory>
#include <optional>

#include "platform/headless/play_script.h"
#include "playtest/headless_play.h"
#include "solver/worker_pool.h"

namespace qrk {

std::vector<SeedOutcome> PlayWithSeeds(const GameState& room, const HeadlessOptions& options,
                                       const std::vector<uint64_t>& seeds, int jobs) {
  std::vector<SeedOutcome> outcomes(seeds.size());
  WorkerPool pool(jobs);
  pool.ForEach(seeds.size(), [&](size_t, size_t i) {
    HeadlessOptions seeded = options;
    seeded.seed = seeds[i];
    auto play = std::make_unique<HeadlessPlay>(room, seeded);
    SeedOutcome& o = outcomes[i];
    o.seed = seeds[i];
    if (!play->Start()) return;
    const int64_t started = play->GetMachine().RandomDraws();
    std::optional<PlayEnd> end;
    while (!(end = play->Frame())) {
    }
    o.drewOnGenerator = play->GetMachine().RandomDraws() != started;
    play->Finish();
    o.end = *end;
    o.frames = play->Backend().PagesShown();
  });
  return outcomes;
}

std::vector<uint64_t> SeedRange(uint64_t first, uint64_t last) {
  std::vector<uint64_t> seeds;
  for (uint64_t s = first; s <= last && s >= first; ++s) seeds.push_back(s);
  return seeds;
}

std::vector<uint64_t> ParseSeedRange(std::string_view text) {
  const size_t dash = text.find('-');
  const auto first = ParseWholeNumber<uint64_t>(text.substr(0, dash), 0, UINT64_MAX);
  const auto last = dash == std::string_view::npos
                        ? first
                        : ParseWholeNumber<uint64_t>(text.substr(dash + 1), 0, UINT64_MAX);
  if (!first || !last || *last < *first || *last - *first >= kMostSeeds) return {};
  return SeedRange(*first, *last);
}

std::string SeedRangeText(const std::vector<uint64_t>& seeds) {
  if (seeds.empty()) return {};
  std::string text = std::to_string(seeds.front());
  if (seeds.size() > 1) text += "-" + std::to_string(seeds.back());
  return text;
}

std::string SeedsClearedText(size_t cleared, size_t seeds) {
  return "cleared with " + std::to_string(cleared) + " of " + std::to_string(seeds) +
         (seeds == 1 ? " seed" : " seeds");
}

}  // namespace qrk
