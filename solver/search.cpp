#include "solver/search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "playtest/headless_play.h"
#include "sim/cell_codes.h"

namespace qrk {

namespace {

// What a line may do at a decision point: no key (0), or push key 1 to 6.
constexpr int kActions = 7;

// A beam whose lines have come no nearer to clearing the room for this
// many frames (30 s of play at the usual frame time) is given up.
constexpr int64_t kPatience = 1500;

using CellSet = std::bitset<kCells>;

char ActionKey(int action) { return static_cast<char>('0' + action); }

// A line of play from the start to a decision point.
struct Line {
  std::vector<KeyPress> keys;
  size_t parent = 0;  // at the decision point before
  int action = 0;
  size_t snapshot = 0;  // in the snapshots of its decision point
  int64_t at = 0;       // the frame it has played to
  int hitsLeft = 0;
  int hitsMade = 0;  // along the line; blocks that appear are not held against it
  int blocksLeft = 0;
  uint64_t likeness = 0;
  CellSet hit;            // blocks of the room it has dented or broken
  bool atRest = false;    // nothing moves the ball until a key
  int64_t clearedAt = 0;  // the frame that cleared the room, 0 while standing
  bool played = false;
  bool dead = false;  // lost for good, or at the frame limit
};

// The hits the standing blocks still need: a tough block one for each kind
// from 1 up.
int HitsLeft(const GameState& g) {
  int hits = 0;
  for (uint8_t code : g.cellCodes) {
    if (!IsBlock(code)) continue;
    hits += HitsToBreak(Kind(code));
  }
  return hits;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

// Lines with the same cells and the ball in the same cell, moving the same
// way under the same pushes, are alike: only the best of them goes on.
uint64_t Likeness(const GameState& g) {
  uint64_t h = 0;
  for (uint8_t code : g.cellCodes) h = Mix(h, code);
  auto sign = [](float v) -> uint64_t { return v > 0 ? 2 : v < 0 ? 1 : 0; };
  h = Mix(h, uint64_t(uint16_t(g.ballCell.x)) | uint64_t(uint16_t(g.ballCell.y)) << 16 |
                 uint64_t(uint16_t(g.ballCell.z)) << 32);
  return Mix(
      h, g.pushSet | sign(g.ballVel.x) << 8 | sign(g.ballVel.y) << 10 | sign(g.ballVel.z) << 12);
}

// The fixed order of scripts among equals: fewer keys, then earlier ones,
// then lower ones.
bool ScriptBefore(const std::vector<KeyPress>& a, const std::vector<KeyPress>& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].frame != b[i].frame) return a[i].frame < b[i].frame;
    if (a[i].key != b[i].key) return a[i].key < b[i].key;
  }
  return false;
}

bool FewestHitsLeft(const Line& a, const Line& b) {
  if (a.hitsLeft != b.hitsLeft) return a.hitsLeft < b.hitsLeft;
  if (a.hitsMade != b.hitsMade) return a.hitsMade > b.hitsMade;
  return ScriptBefore(a.keys, b.keys);
}

bool MostHitsMade(const Line& a, const Line& b) {
  if (a.hitsMade != b.hitsMade) return a.hitsMade > b.hitsMade;
  return ScriptBefore(a.keys, b.keys);
}

bool FewestKeys(const Line& a, const Line& b) {
  if (a.keys.size() != b.keys.size()) return a.keys.size() < b.keys.size();
  return FewestHitsLeft(a, b);
}

// With one push at a time, the key of the push already active does nothing.
bool KeyActs(const GameState& g, char key) {
  if (g.pushMode != 1) return true;
  Face d = static_cast<Face>(key - '1');
  if (g.reverseTimer != 0) d = Opposite(d);
  return g.pushSet != FaceBit(d);
}

// The runs the lines are played on, one a thread, each started once; a
// snapshot of one goes into any of them.
class Players {
 public:
  Players(const GameState& room, const HeadlessOptions& options, int count) {
    for (int i = 0; i < count; ++i) {
      runs_.push_back(std::make_unique<HeadlessPlay>(room, options));
      runs_.back()->Start();
    }
  }
  HeadlessPlay& First() { return *runs_.front(); }

  // work(run, i) for each i below count, spread over the runs. Each i
  // writes only what belongs to it, so the order they run in is no matter.
  template <typename Work>
  void ForEach(size_t count, Work work) {
    std::atomic<size_t> cursor{0};
    auto drain = [&](HeadlessPlay& run) {
      for (size_t i; (i = cursor.fetch_add(1)) < count;) work(run, i);
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < runs_.size() && t < count; ++t) {
      threads.emplace_back(drain, std::ref(*runs_[t]));
    }
    drain(*runs_.front());
    for (std::thread& t : threads) t.join();
  }

 private:
  std::vector<std::unique_ptr<HeadlessPlay>> runs_;
};

class Search {
 public:
  Search(const GameState& room, const HeadlessOptions& options, const SearchOptions& search)
      : search_(search),
        frames_(std::max(1, search.decisionFrames)),
        players_(room, options, std::max(1, search.jobs)),
        started_(std::chrono::steady_clock::now()) {
    players_.First().Save(start_);
    startLine_.hitsLeft = HitsLeft(start_.g);
    startLine_.blocksLeft = start_.g.blocksLeft;
    startLine_.atRest = true;
    nearest_ = startLine_;
  }

  SearchResult Run() {
    for (int width = std::max(3, search_.firstBeam); !result_.cleared && !Spent(); width *= 2) {
      // A beam that never had more lines than it kept played every line
      // there was: a wider one would play the same.
      if (!Beam(static_cast<size_t>(width)) || width >= search_.widestBeam) break;
    }
    if (result_.cleared) {
      Shorten();
    } else {
      result_.keys = nearest_.keys;
      result_.leastBlocksLeft = nearest_.blocksLeft;
      result_.leastBlocksAt = nearest_.at;
    }
    for (int cell = 0; cell < kCells; ++cell) {
      const uint8_t code = start_.g.cellCodes[cell];
      if (IsBlock(code) && !hit_[cell]) {
        result_.neverHit.push_back({CellAt(cell), code});
      }
    }
    return result_;
  }

 private:
  bool Spent() {
    if (result_.states >= search_.stateBudget) return true;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    if (search_.timeLimit > 0 && seconds > search_.timeLimit) result_.timedOut = true;
    return result_.timedOut;
  }

  // One beam of the given width, until it clears the room, runs out of
  // lines or comes no nearer, or the budget is spent. Whether it ever had
  // more lines than it kept.
  bool Beam(size_t width) {
    std::vector<Line> lines = {startLine_};
    std::vector<PlaySnapshot> points(1, start_), next;
    int fewestHits = startLine_.hitsLeft;
    int64_t nearerAt = 0;
    bool crowded = false;
    for (int64_t boundary = 0; !lines.empty() && !Spent(); boundary += frames_) {
      std::vector<Line> children(lines.size() * kActions);
      players_.ForEach(children.size(), [&](HeadlessPlay& run, size_t i) {
        Line& child = children[i];
        child.parent = i / kActions;
        child.action = static_cast<int>(i % kActions);
        GoOn(run, lines[child.parent], points[child.parent], boundary, child);
      });
      Learn(children);
      if (result_.cleared) break;
      std::vector<Line> chosen = Choose(children, width, crowded);
      // Their snapshots: played once more, as only these go on.
      next.resize(chosen.size());
      players_.ForEach(chosen.size(), [&](HeadlessPlay& run, size_t i) {
        Line again = chosen[i];
        GoOn(run, lines[again.parent], points[again.parent], boundary, again);
        run.Save(next[i]);
        chosen[i].snapshot = i;
      });
      result_.framesPlayed += static_cast<int64_t>(chosen.size()) * frames_;
      lines = std::move(chosen);
      std::swap(points, next);
      for (const Line& l : lines) {
        if (l.hitsLeft < fewestHits) {
          fewestHits = l.hitsLeft;
          nearerAt = boundary;
        }
      }
      if (boundary - nearerAt > kPatience) break;
    }
    return crowded;
  }

  // The parent line going on through a decision interval with the
  // child's action, on run; the child is left standing on run.
  void GoOn(HeadlessPlay& run, const Line& parent, const PlaySnapshot& from, int64_t boundary,
            Line& child) const {
    const char key = ActionKey(child.action);
    if (child.action == 0 ? parent.atRest : !KeyActs(from.g, key)) {
      child.dead = true;  // nothing would come of it
      return;
    }
    child.played = true;
    run.Restore(from);
    child.keys = parent.keys;
    if (child.action != 0) {
      run.PressKey(BiosKey{static_cast<uint8_t>(key)});
      child.keys.push_back({boundary + 1, key});
    }
    for (int f = 0; f < frames_; ++f) {
      const std::optional<PlayEnd> end = run.Frame();
      if (end == PlayEnd::kCleared) {
        child.clearedAt = run.Backend().PagesShown();
        break;
      }
      if (end == PlayEnd::kBallLost || end == PlayEnd::kFrameLimit) {
        child.dead = true;
        break;
      }
    }
    child.at = run.Backend().PagesShown();
    const GameState& g = run.State();
    child.atRest = g.ballVel.x == 0 && g.ballVel.y == 0 && g.ballVel.z == 0 && g.pushSet == 0;
    child.hitsLeft = HitsLeft(g);
    child.hitsMade = parent.hitsMade + std::max(0, parent.hitsLeft - child.hitsLeft);
    child.blocksLeft = g.blocksLeft;
    child.likeness = Likeness(g);
    child.hit = parent.hit;
    for (int cell = 0; cell < kCells; ++cell) {
      const uint8_t was = start_.g.cellCodes[cell], is = g.cellCodes[cell];
      // A roaming block that moves leaves 0 behind; a block hit never does.
      if (IsBlock(was) && is != was && is != 0) child.hit.set(cell);
    }
  }

  // What the lines played have shown, in their fixed order.
  void Learn(const std::vector<Line>& children) {
    const Line* best = nullptr;
    for (const Line& c : children) {
      if (!c.played) continue;
      ++result_.states;
      result_.framesPlayed += frames_;
      hit_ |= c.hit;
      if (c.blocksLeft < nearest_.blocksLeft) nearest_ = c;
      if (c.clearedAt != 0 &&
          (!best || c.clearedAt < best->clearedAt ||
           (c.clearedAt == best->clearedAt && ScriptBefore(c.keys, best->keys)))) {
        best = &c;
      }
    }
    if (best) {
      result_.cleared = true;
      result_.frames = best->clearedAt;
      result_.keys = best->keys;
      result_.leastBlocksLeft = 0;
    }
  }

  // The lines that go on: the best of each likeness, and of those a third
  // of the width each by the fewest hits left, the most hits made and the
  // fewest keys, in the order they were played. crowded: whether there
  // were more than it kept.
  static std::vector<Line> Choose(const std::vector<Line>& children, size_t width, bool& crowded) {
    std::unordered_map<uint64_t, const Line*> bestAlike;
    for (const Line& c : children) {
      if (c.dead) continue;
      auto [it, fresh] = bestAlike.emplace(c.likeness, &c);
      if (!fresh && FewestHitsLeft(c, *it->second)) it->second = &c;
    }
    std::vector<const Line*> alive;
    for (const Line& c : children) {
      if (!c.dead && bestAlike[c.likeness] == &c) alive.push_back(&c);
    }
    std::vector<const Line*> kept;
    const size_t share = width / 3;
    for (auto before : {FewestHitsLeft, MostHitsMade, FewestKeys}) {
      std::vector<const Line*> v = alive;
      const auto n = static_cast<std::ptrdiff_t>(std::min(share, v.size()));
      std::partial_sort(v.begin(), v.begin() + n, v.end(),
                        [&](const Line* a, const Line* b) { return before(*a, *b); });
      kept.insert(kept.end(), v.begin(), v.begin() + n);
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    crowded |= kept.size() < alive.size();
    std::vector<Line> lines;
    lines.reserve(kept.size());
    for (const Line* l : kept) lines.push_back(*l);
    return lines;
  }

  // The frame the keys clear the room in, if they do within limit frames.
  int64_t Replay(HeadlessPlay& run, const std::vector<KeyPress>& keys, int64_t limit) const {
    run.Restore(start_);
    size_t next = 0;
    for (int64_t frame = 1; frame <= limit; ++frame) {
      for (; next < keys.size() && keys[next].frame == frame; ++next) {
        run.PressKey(BiosKey{static_cast<uint8_t>(keys[next].key)});
      }
      const std::optional<PlayEnd> end = run.Frame();
      if (end == PlayEnd::kCleared) return frame;
      if (end == PlayEnd::kBallLost || end == PlayEnd::kFrameLimit) return 0;
    }
    return 0;
  }

  // Leaves keys out, one at a time, while the room still clears as soon:
  // of the keys that can go, the one whose leaving clears soonest, the
  // first of those.
  void Shorten() {
    for (;;) {
      const std::vector<KeyPress>& keys = result_.keys;
      std::vector<int64_t> cleared(keys.size());
      players_.ForEach(keys.size(), [&](HeadlessPlay& run, size_t i) {
        std::vector<KeyPress> fewer = keys;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        cleared[i] = Replay(run, fewer, result_.frames);
      });
      result_.framesPlayed += static_cast<int64_t>(keys.size()) * result_.frames;
      size_t best = keys.size();
      for (size_t i = 0; i < keys.size(); ++i) {
        if (cleared[i] != 0 && (best == keys.size() || cleared[i] < cleared[best])) best = i;
      }
      if (best == keys.size()) return;
      result_.frames = cleared[best];
      result_.keys.erase(result_.keys.begin() + static_cast<std::ptrdiff_t>(best));
    }
  }

  const SearchOptions search_;
  const int frames_;
  Players players_;
  const std::chrono::steady_clock::time_point started_;
  PlaySnapshot start_;
  Line startLine_;
  Line nearest_;
  CellSet hit_;
  SearchResult result_;
};

}  // namespace

SearchResult SearchForClearing(const GameState& room, const HeadlessOptions& options,
                               const SearchOptions& search) {
  return std::make_unique<Search>(room, options, search)->Run();
}

}  // namespace qrk
