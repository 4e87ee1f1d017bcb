// qroomtool play: the play-test of qroomkit -t, driven frame by frame
// (playtest/frame_driver.h): on the headless machine by a script, as fast
// as it can run; or, with --window, in the play-test's window at real
// speed, played by the user or by the script. The same room, options and
// script give the same output files, byte for byte, and --record writes
// what a run was given as a script that gives them again. Like diff it
// exits 0 when the room was cleared, 1 when the run ended without clearing
// it, 2 for trouble. The session itself is session/play_run.h. With
// --seeds or --windows it plays the script many times, side by side
// (solver/): with each seed of a range, and with each key moved.
#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "platform/machine.h"
#include "playtest/headless_play.h"
#include "session/installed_data.h"
#include "session/play_run.h"
#include "solver/seed_runs.h"
#include "solver/timing_windows.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

namespace {

// "cleared with 97 of 100 seeds", then each seed that did not clear with
// how it ended; 0 when all cleared, else 1.
int PlaySeeds(Machine& machine, const GameState& g, const HeadlessOptions& options,
              const std::vector<uint64_t>& seeds, int jobs) {
  const std::vector<SeedOutcome> outcomes = PlayWithSeeds(g, options, seeds, jobs);
  const size_t cleared = std::count_if(outcomes.begin(), outcomes.end(), [](const SeedOutcome& o) {
    return o.end == PlayEnd::kCleared;
  });
  machine.WriteLine(SeedsClearedText(cleared, seeds.size()));
  for (const SeedOutcome& o : outcomes) {
    if (o.end == PlayEnd::kCleared) continue;
    machine.WriteLine("seed " + std::to_string(o.seed) + ": " +
                      EndAfterFramesText(o.end, o.frames));
  }
  return cleared == seeds.size() ? 0 : 1;
}

// How the script ends, then, when it clears, the window of each key.
int PlayWindows(Machine& machine, const GameState& g, const HeadlessOptions& options, int jobs) {
  auto play = std::make_unique<HeadlessPlay>(g, options);
  const PlayEnd end = play->Run();
  const int64_t frames = play->Backend().PagesShown();
  if (end != PlayEnd::kCleared) {
    machine.WriteLine(EndAfterFramesText(end, frames) +
                      ": no timing windows, the script does not clear");
    return 1;
  }
  machine.WriteLine(EndAfterFramesText(end, frames));
  for (const KeyWindow& w : TimingWindows(g, options, frames, jobs)) {
    machine.WriteLine(WindowText(w, options.frameTime));
  }
  return 0;
}

// --seeds and --windows, on every core; the worse exit status.
int PlayTrials(Machine& machine, PlaySettings s) {
  auto g = std::make_unique<GameState>();
  if (!ReadyPlay(machine, s, *g)) return kPlayTrouble;
  const HeadlessOptions options = HeadlessOf(s);
  const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int status = 0;
  if (!s.seeds.empty()) status = PlaySeeds(machine, *g, options, s.seeds, jobs);
  if (s.windows) status = std::max(status, PlayWindows(machine, *g, options, jobs));
  return status;
}

}  // namespace

int ToolPlay(Machine& machine, ToolArgs args) {
  PlaySettings s;
  if (const std::string complaint = ParsePlaySettings(args, s); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool play: " + complaint);
    machine.WriteErrorLine(UsageText(kPlayHelp));
    return kPlayTrouble;
  }
  s.spriteArchive = SpriteArchiveFor(machine, "play", s.verbose);
  if (!s.seeds.empty() || s.windows) return PlayTrials(machine, s);
  return Play(machine, s).status;
}

}  // namespace qrk
