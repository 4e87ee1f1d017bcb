#include "solver/timing_windows.h"

#include <algorithm>
#include <memory>

#include "platform/headless/play_script.h"
#include "playtest/headless_play.h"
#include "solver/worker_pool.h"

namespace qrk {

namespace {

// Frames tried at once for each side of each window still open.
constexpr int64_t kBatch = 8;

// One side of a key's window, widened a frame at a time until a frame
// does not clear or its bound is reached.
struct Side {
  size_t window = 0;
  int64_t step = 0;     // -1 or +1
  int64_t reached = 0;  // the farthest frame known to clear
  int64_t bound = 0;    // the farthest frame tried
  bool open = true;
};

bool IsKey(const ScriptEvent& e) {
  return e.kind == ScriptEventKind::kInput && e.input.kind == InputKind::kKey;
}

// Whether the script with event moved to frame clears the room by limit.
bool ClearsMoved(const GameState& room, const HeadlessOptions& options, size_t event,
                 int64_t frame) {
  HeadlessOptions moved = options;
  moved.events[event].frame = frame;
  std::stable_sort(moved.events.begin(), moved.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  auto play = std::make_unique<HeadlessPlay>(room, moved);
  return play->Run() == PlayEnd::kCleared;
}

}  // namespace

std::vector<KeyWindow> TimingWindows(const GameState& room, const HeadlessOptions& options,
                                     int64_t clearedAt, int jobs) {
  HeadlessOptions trial = options;
  trial.maxFrames = std::min(options.maxFrames, clearedAt + kWindowGrace);
  std::vector<KeyWindow> windows;
  std::vector<Side> sides;
  for (size_t e = 0; e < trial.events.size(); ++e) {
    if (!IsKey(trial.events[e])) continue;
    const int64_t f = trial.events[e].frame;
    const int64_t earliest = std::max<int64_t>(1, f - kWindowReach);
    const int64_t latest = std::min(trial.maxFrames, f + kWindowReach);
    sides.push_back({windows.size(), -1, f, earliest, f > earliest});
    sides.push_back({windows.size(), +1, f, latest, f < latest});
    windows.push_back({e, trial.events[e].input.key, f, f, f});
  }
  WorkerPool pool(jobs);
  std::vector<Side*> open;
  std::vector<char> cleared;
  for (;;) {
    open.clear();
    for (Side& s : sides) {
      if (s.open) open.push_back(&s);
    }
    if (open.empty()) break;
    cleared.assign(open.size() * kBatch, 0);
    pool.ForEach(cleared.size(), [&](size_t, size_t i) {
      const Side& s = *open[i / kBatch];
      const int64_t frame = s.reached + s.step * static_cast<int64_t>(i % kBatch + 1);
      if ((frame - s.bound) * s.step > 0) return;  // past the bound
      cleared[i] = ClearsMoved(room, trial, windows[s.window].event, frame);
    });
    for (size_t o = 0; o < open.size(); ++o) {
      Side& s = *open[o];
      for (int64_t k = 0; k < kBatch && s.open; ++k) {
        s.open = cleared[o * kBatch + k] != 0;
        if (s.open) s.reached += s.step;
        if (s.reached == s.bound) s.open = false;
      }
      KeyWindow& w = windows[s.window];
      (s.step < 0 ? w.first : w.last) = s.reached;
      const int64_t reach = w.frame + s.step * kWindowReach;
      if (s.reached == reach && reach == s.bound) (s.step < 0 ? w.earlier : w.later) = true;
    }
  }
  return windows;
}

std::string WindowLengthText(const KeyWindow& w, int32_t hundredths) {
  const std::string more = w.Wider() ? " or more" : "";
  return std::to_string(w.Frames()) + (w.Frames() == 1 ? " frame" : " frames") + more + " (" +
         std::to_string(w.Frames() * hundredths * 10) + " ms" + more + ")";
}

std::string WindowText(const KeyWindow& w, int32_t hundredths) {
  return "key " + KeyName(w.key) + " at frame " + std::to_string(w.frame) + ": frames " +
         std::to_string(w.first) + (w.earlier ? " or earlier" : "") + " to " +
         std::to_string(w.last) + (w.later ? " or later, " : ", ") +
         WindowLengthText(w, hundredths);
}

const KeyWindow* TightestWindow(const std::vector<KeyWindow>& windows) {
  const KeyWindow* tightest = nullptr;
  for (const KeyWindow& w : windows) {
    if (!tightest || w.Frames() < tightest->Frames()) tightest = &w;
  }
  return tightest;
}

}  // namespace qrk
