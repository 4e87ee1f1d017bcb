#include "solver/seed_runs.h"

#include <memory>
#include <optional>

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

}  // namespace qrk
