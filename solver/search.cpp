#include "solver/search.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <optional>
#include <unordered_map>

#include "playtest/headless_play.h"
#include "sim/cell_codes.h"
#include "solver/worker_pool.h"

namespace qrk {

namespace {

// What a line may do at a decision point: no key (0), or push key 1 to 6.
constexpr int kActions = 7;

// A beam whose lines have come no nearer to clearing the room for this
// many frames (30 s of play at the usual frame time) is given up.
constexpr int64_t kPatience = 1500;

// A beam keeps a snapshot for each of its lines and seeds, twice over (the
// decision point's and the one before): 8 KB each, so with many seeds the
// widest beam is narrower, to stay within about 400 MB.
constexpr size_t kMostSnapshots = 25600;

constexpr size_t kNone = SIZE_MAX;

using CellSet = std::bitset<kCells>;

char ActionKey(int action) { return static_cast<char>('0' + action); }

// A line of play from the start to a decision point, as its worst seed
// has it. A line just played, a child of a line that goes on, has no keys
// of its own until it is kept: they are its parent's, and the one its
// action adds (Order::Of).
struct Line {
  std::vector<KeyPress> keys;
  uint32_t parent = 0;  // in the lines of the decision point before
  int action = 0;
  int64_t at = 0;  // the frame it has played to
  int hitsLeft = 0;
  int hitsMade = 0;  // along the line; blocks that appear are not held against it
  int blocksLeft = 0;
  int seedsCleared = 0;
  uint64_t likeness = 0;
  CellSet hit;            // blocks of the room it has dented or broken
  bool atRest = false;    // nothing moves the ball until a key, with any seed
  int64_t clearedAt = 0;  // cleared with every seed: the last of their frames; 0 before
  bool played = false;
  bool dead = false;  // lost for good, or at the frame limit, with some seed
};

// One seed's run of a line.
struct SeedLine {
  int64_t clearedAt = 0;  // 0 while standing
  int hitsLeft = 0;
  int hitsMade = 0;
  int blocksLeft = 0;
  uint64_t likeness = 0;
  bool atRest = false;
};

// What Choose reads of a line just played, packed.
struct Alike {
  uint64_t likeness = 0;
  bool dead = true;
  bool best = false;  // the best of its likeness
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

// With one push at a time, the key of the push already active does nothing.
bool KeyActs(const GameState& g, char key) {
  if (g.pushMode != 1) return true;
  Face d = static_cast<Face>(key - '1');
  if (g.reverseTimer != 0) d = Opposite(d);
  return g.pushSet != FaceBit(d);
}

// The fixed order among the lines just played at a decision point: their
// scripts, and the rankings of Choose and Learn.
class Order {
 public:
  Order(const std::vector<Line>& parents, int64_t boundary)
      : parents_(parents), boundary_(boundary) {}

  std::vector<KeyPress> KeysOf(const Line& child) const {
    std::vector<KeyPress> keys = parents_[child.parent].keys;
    if (child.action != 0) keys.push_back(Added(child));
    return keys;
  }

  // Fewer keys, then earlier ones, then lower ones.
  bool ScriptBefore(const Line& a, const Line& b) const {
    const std::vector<KeyPress>&ka = parents_[a.parent].keys, &kb = parents_[b.parent].keys;
    const size_t na = Size(a), nb = Size(b);
    if (na != nb) return na < nb;
    for (size_t i = 0; i < na; ++i) {
      const KeyPress& x = i < ka.size() ? ka[i] : Added(a);
      const KeyPress& y = i < kb.size() ? kb[i] : Added(b);
      if (x.frame != y.frame) return x.frame < y.frame;
      if (x.key != y.key) return x.key < y.key;
    }
    return false;
  }
  bool FewestHitsLeft(const Line& a, const Line& b) const {
    if (a.hitsLeft != b.hitsLeft) return a.hitsLeft < b.hitsLeft;
    if (a.hitsMade != b.hitsMade) return a.hitsMade > b.hitsMade;
    return ScriptBefore(a, b);
  }
  bool MostHitsMade(const Line& a, const Line& b) const {
    if (a.hitsMade != b.hitsMade) return a.hitsMade > b.hitsMade;
    return ScriptBefore(a, b);
  }
  bool FewestKeys(const Line& a, const Line& b) const {
    if (Size(a) != Size(b)) return Size(a) < Size(b);
    return FewestHitsLeft(a, b);
  }
  bool ClearsBefore(const Line& a, const Line& b) const {
    if (a.clearedAt != b.clearedAt) return a.clearedAt < b.clearedAt;
    return ScriptBefore(a, b);
  }

 private:
  size_t Size(const Line& l) const { return parents_[l.parent].keys.size() + (l.action != 0); }
  KeyPress Added(const Line& l) const { return {boundary_ + 1, ActionKey(l.action)}; }

  const std::vector<Line>& parents_;
  const int64_t boundary_;
};

// The lines of a decision point, with each seed's run of them and its
// snapshot (line i, seed s at i * seeds + s).
struct Generation {
  std::vector<Line> lines;
  std::vector<SeedLine> seeds;
  std::vector<PlaySnapshot> points;
};

// The lines played from a generation, line i's child by action a at
// i * kActions + a.
struct Children {
  std::vector<Line> lines;
  std::vector<SeedLine> seeds;
  std::vector<Alike> alike;
};

// What one thread learns from the lines it plays at a decision point;
// indices are of the children.
struct Learnt {
  int64_t states = 0;
  int64_t frames = 0;
  CellSet hit;
  size_t nearest = kNone;      // the fewest blocks left, the first
  size_t cleared = kNone;      // the soonest cleared with every seed
  size_t mostCleared = kNone;  // cleared with the most seeds, the first
};

class Search {
 public:
  Search(const GameState& room, const HeadlessOptions& options, const SearchOptions& search)
      : search_(search),
        frames_(std::max(1, search.decisionFrames)),
        seeds_(search.seeds.empty() ? std::vector<uint64_t>{options.seed} : search.seeds),
        pool_(search.jobs),
        started_(std::chrono::steady_clock::now()) {
    for (size_t w = 0; w < pool_.Count(); ++w) {
      runs_.push_back(std::make_unique<HeadlessPlay>(room, options));
      runs_.back()->Start();
    }
    starts_.resize(seeds_.size());
    for (size_t s = 0; s < seeds_.size(); ++s) {
      HeadlessOptions seeded = options;
      seeded.seed = seeds_[s];
      auto run = std::make_unique<HeadlessPlay>(room, seeded);
      run->Start();
      run->Save(starts_[s]);
      const GameState& g = starts_[s].g;
      startSeeds_.push_back({0, HitsLeft(g), 0, g.blocksLeft, 0, true});
      startLine_.hitsLeft = std::max(startLine_.hitsLeft, HitsLeft(g));
      startLine_.blocksLeft = std::max<int>(startLine_.blocksLeft, g.blocksLeft);
    }
    startLine_.atRest = true;
    nearestBlocks_ = startLine_.blocksLeft;
  }

  SearchResult Run() {
    const size_t most = std::max<size_t>(3, kMostSnapshots / Seeds());
    for (size_t width = std::max(3, search_.firstBeam); !result_.cleared && !Spent(); width *= 2) {
      width = std::min(width, most);
      // A beam that never had more lines than it kept played every line
      // there was: a wider one would play the same.
      if (!Beam(width) || width >= static_cast<size_t>(search_.widestBeam) || width == most) break;
    }
    if (result_.cleared) {
      Shorten();
      result_.mostSeedsCleared = static_cast<int>(seeds_.size());
    } else {
      result_.keys = nearestKeys_;
      result_.leastBlocksLeft = nearestBlocks_;
      result_.leastBlocksAt = nearestAt_;
    }
    for (int cell = 0; cell < kCells; ++cell) {
      const uint8_t code = starts_[0].g.cellCodes[cell];
      if (IsBlock(code) && !hit_[cell]) {
        result_.neverHit.push_back({CellAt(cell), code});
      }
    }
    return result_;
  }

 private:
  size_t Seeds() const { return seeds_.size(); }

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
    Generation* now = &generations_[0];
    Generation* before = &generations_[1];
    now->lines = {startLine_};
    now->seeds = startSeeds_;
    now->points = starts_;
    kept_.clear();
    int fewestHits = startLine_.hitsLeft;
    int64_t nearerAt = 0;
    bool crowded = false;
    for (int64_t boundary = 0; !Spent(); boundary += frames_) {
      const size_t count = boundary == 0 ? 1 : kept_.size();
      if (boundary != 0) {
        now->lines.resize(count);
        now->seeds.resize(count * Seeds());
        now->points.resize(count * Seeds());
      }
      children_.lines.resize(count * kActions);
      children_.seeds.resize(count * kActions * Seeds());
      children_.alike.resize(count * kActions);
      learnt_.assign(pool_.Count(), Learnt{});
      const Order order(now->lines, boundary);
      pool_.ForEach(count, [&](size_t worker, size_t i) {
        HeadlessPlay& run = *runs_[worker];
        if (boundary != 0) TakeUp(run, *before, *now, i, boundary - frames_, learnt_[worker]);
        for (int a = 0; a < kActions; ++a) {
          PlayChild(run, *now, i, a, order, learnt_[worker]);
        }
      });
      Learn(order);
      if (result_.cleared) break;
      Choose(order, width, crowded);
      if (kept_.empty()) break;
      for (uint32_t c : kept_) {
        if (children_.lines[c].hitsLeft < fewestHits) {
          fewestHits = children_.lines[c].hitsLeft;
          nearerAt = boundary;
        }
      }
      if (boundary - nearerAt > kPatience) break;
      std::swap(now, before);
      std::swap(children_, parents_);
    }
    return crowded;
  }

  // Line i of now: the line kept at the decision point before (boundary),
  // played through that interval once more on run, for its snapshots.
  void TakeUp(HeadlessPlay& run, const Generation& before, Generation& now, size_t i,
              int64_t boundary, Learnt& learnt) const {
    const size_t c = kept_[i];
    const Line& kept = parents_.lines[c];
    Line& line = now.lines[i];
    line = kept;
    line.keys = before.lines[kept.parent].keys;
    const char key = ActionKey(kept.action);
    if (kept.action != 0) line.keys.push_back({boundary + 1, key});
    for (size_t s = 0; s < Seeds(); ++s) {
      const SeedLine& seed = now.seeds[i * Seeds() + s] = parents_.seeds[c * Seeds() + s];
      if (seed.clearedAt != 0) continue;
      run.Restore(before.points[kept.parent * Seeds() + s]);
      if (kept.action != 0) run.PressKey(BiosKey{static_cast<uint8_t>(key)});
      for (int f = 0; f < frames_; ++f) run.Frame();
      run.Save(now.points[i * Seeds() + s]);
      learnt.frames += frames_;
    }
  }

  // Line i of now going on through a decision interval with action, on
  // run, with each seed still standing.
  void PlayChild(HeadlessPlay& run, const Generation& now, size_t i, int action, const Order& order,
                 Learnt& learnt) {
    const size_t c = i * kActions + action;
    const Line& parent = now.lines[i];
    Line& child = children_.lines[c];
    child = Line{};
    child.parent = static_cast<uint32_t>(i);
    child.action = action;
    children_.alike[c] = Alike{};
    const char key = ActionKey(action);
    bool acts = false;
    for (size_t s = 0; s < Seeds() && !acts; ++s) {
      const SeedLine& from = now.seeds[i * Seeds() + s];
      if (from.clearedAt != 0) continue;
      acts = action == 0 ? !from.atRest : KeyActs(now.points[i * Seeds() + s].g, key);
    }
    if (!acts) {
      child.dead = true;  // nothing would come of it
      return;
    }
    child.played = true;
    child.hit = parent.hit;
    child.hitsMade = INT_MAX;
    child.atRest = true;
    bool standing = false;
    for (size_t s = 0; s < Seeds(); ++s) {
      const SeedLine& from = now.seeds[i * Seeds() + s];
      SeedLine& to = children_.seeds[c * Seeds() + s];
      if (from.clearedAt != 0) {
        to = from;
      } else {
        PlaySeed(run, now.points[i * Seeds() + s], from, action, child, to);
        learnt.states += 1;
        learnt.frames += frames_;
      }
      child.hitsLeft = std::max(child.hitsLeft, to.hitsLeft);
      child.hitsMade = std::min(child.hitsMade, to.hitsMade);
      child.blocksLeft = std::max(child.blocksLeft, to.blocksLeft);
      child.atRest &= to.clearedAt != 0 || to.atRest;
      child.likeness = s == 0 ? to.likeness : Mix(child.likeness, to.likeness);
      child.clearedAt = std::max(child.clearedAt, to.clearedAt);
      child.seedsCleared += to.clearedAt != 0;
      standing |= to.clearedAt == 0;
    }
    if (standing) child.clearedAt = 0;
    children_.alike[c] = {child.likeness, child.dead, false};

    learnt.hit |= child.hit;
    const std::vector<Line>& all = children_.lines;
    if (learnt.nearest == kNone || child.blocksLeft < all[learnt.nearest].blocksLeft) {
      learnt.nearest = c;
    }
    if (child.clearedAt != 0 &&
        (learnt.cleared == kNone || order.ClearsBefore(child, all[learnt.cleared]))) {
      learnt.cleared = c;
    }
    if (child.seedsCleared != 0 && (learnt.mostCleared == kNone ||
                                    child.seedsCleared > all[learnt.mostCleared].seedsCleared)) {
      learnt.mostCleared = c;
    }
  }

  // One seed's run of a line, from, through a decision interval with
  // action: to, and what the child line gathers from it.
  void PlaySeed(HeadlessPlay& run, const PlaySnapshot& snapshot, const SeedLine& from, int action,
                Line& child, SeedLine& to) const {
    run.Restore(snapshot);
    if (action != 0) run.PressKey(BiosKey{static_cast<uint8_t>(ActionKey(action))});
    to.clearedAt = 0;
    for (int f = 0; f < frames_; ++f) {
      const std::optional<PlayEnd> end = run.Frame();
      if (end == PlayEnd::kCleared) {
        to.clearedAt = run.Backend().PagesShown();
        break;
      }
      if (end == PlayEnd::kBallLost || end == PlayEnd::kFrameLimit) {
        child.dead = true;
        break;
      }
    }
    child.at = std::max(child.at, run.Backend().PagesShown());
    const GameState& g = run.State();
    to.atRest = g.ballVel.x == 0 && g.ballVel.y == 0 && g.ballVel.z == 0 && g.pushSet == 0;
    to.hitsLeft = HitsLeft(g);
    to.hitsMade = from.hitsMade + std::max(0, from.hitsLeft - to.hitsLeft);
    to.blocksLeft = g.blocksLeft;
    to.likeness = Likeness(g);
    for (int cell = 0; cell < kCells; ++cell) {
      const uint8_t was = starts_[0].g.cellCodes[cell], is = g.cellCodes[cell];
      // A roaming block that moves leaves 0 behind; a block hit never does.
      if (IsBlock(was) && is != was && is != 0) child.hit.set(cell);
    }
  }

  // What the threads have learnt from the lines played, in their fixed
  // order: of equals, the first line.
  void Learn(const Order& order) {
    const std::vector<Line>& all = children_.lines;
    size_t nearest = kNone, cleared = kNone, most = kNone;
    for (const Learnt& l : learnt_) {
      result_.states += l.states;
      result_.framesPlayed += l.frames;
      hit_ |= l.hit;
      auto blocks = [&](size_t c) { return std::pair(all[c].blocksLeft, c); };
      if (l.nearest != kNone && (nearest == kNone || blocks(l.nearest) < blocks(nearest))) {
        nearest = l.nearest;
      }
      if (l.cleared != kNone &&
          (cleared == kNone || order.ClearsBefore(all[l.cleared], all[cleared]))) {
        cleared = l.cleared;
      }
      auto seeds = [&](size_t c) { return std::pair(-all[c].seedsCleared, c); };
      if (l.mostCleared != kNone && (most == kNone || seeds(l.mostCleared) < seeds(most))) {
        most = l.mostCleared;
      }
    }
    if (nearest != kNone && all[nearest].blocksLeft < nearestBlocks_) {
      nearestBlocks_ = all[nearest].blocksLeft;
      nearestAt_ = all[nearest].at;
      nearestKeys_ = order.KeysOf(all[nearest]);
    }
    if (most != kNone && all[most].seedsCleared > result_.mostSeedsCleared) {
      result_.mostSeedsCleared = all[most].seedsCleared;
      result_.mostSeedsKeys = order.KeysOf(all[most]);
    }
    if (cleared != kNone) {
      result_.cleared = true;
      result_.frames = all[cleared].clearedAt;
      result_.keys = order.KeysOf(all[cleared]);
      result_.leastBlocksLeft = 0;
    }
    if (search_.progress) search_.progress({result_.states, result_.cleared ? 0 : nearestBlocks_});
  }

  // The lines that go on (kept_): the best of each likeness, and of those
  // a third of the width each by the fewest hits left, the most hits made
  // and the fewest keys, in the order they were played. crowded: whether
  // there were more than it kept.
  void Choose(const Order& order, size_t width, bool& crowded) {
    const std::vector<Line>& all = children_.lines;
    std::vector<Alike>& alike = children_.alike;
    // The likenesses are shared out among the threads by their value.
    const size_t shares = pool_.Count();
    bestAlike_.resize(shares);
    pool_.ForEach(shares, [&](size_t, size_t share) {
      std::unordered_map<uint64_t, uint32_t>& best = bestAlike_[share];
      best.clear();
      for (uint32_t c = 0; c < alike.size(); ++c) {
        if (alike[c].dead || alike[c].likeness % shares != share) continue;
        auto [it, fresh] = best.emplace(alike[c].likeness, c);
        if (!fresh && order.FewestHitsLeft(all[c], all[it->second])) it->second = c;
      }
      for (const auto& [likeness, c] : best) alike[c].best = true;
    });
    alive_.clear();
    for (uint32_t c = 0; c < alike.size(); ++c) {
      if (alike[c].best) alive_.push_back(c);
    }
    const size_t share = std::min(width / 3, alive_.size());
    using Before = bool (Order::*)(const Line&, const Line&) const;
    constexpr Before kRankings[] = {&Order::FewestHitsLeft, &Order::MostHitsMade,
                                    &Order::FewestKeys};
    pool_.ForEach(3, [&](size_t, size_t r) {
      std::vector<uint32_t>& v = ranked_[r];
      v = alive_;
      std::nth_element(
          v.begin(), v.begin() + static_cast<std::ptrdiff_t>(share), v.end(),
          [&](uint32_t a, uint32_t b) { return (order.*kRankings[r])(all[a], all[b]); });
      v.resize(share);
    });
    kept_.clear();
    for (const std::vector<uint32_t>& v : ranked_) kept_.insert(kept_.end(), v.begin(), v.end());
    std::sort(kept_.begin(), kept_.end());
    kept_.erase(std::unique(kept_.begin(), kept_.end()), kept_.end());
    crowded |= kept_.size() < alive_.size();
  }

  // The frame the keys clear the room in from start, if they do within
  // limit frames.
  int64_t Replay(HeadlessPlay& run, const PlaySnapshot& start, const std::vector<KeyPress>& keys,
                 int64_t limit) const {
    run.Restore(start);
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

  // Leaves keys out, one at a time, while the room still clears as soon
  // with every seed: of the keys that can go, the one whose leaving clears
  // soonest, the first of those.
  void Shorten() {
    for (;;) {
      const std::vector<KeyPress>& keys = result_.keys;
      std::vector<int64_t> cleared(keys.size() * Seeds());
      pool_.ForEach(cleared.size(), [&](size_t worker, size_t j) {
        std::vector<KeyPress> fewer = keys;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(j / Seeds()));
        cleared[j] = Replay(*runs_[worker], starts_[j % Seeds()], fewer, result_.frames);
      });
      result_.framesPlayed += static_cast<int64_t>(cleared.size()) * result_.frames;
      size_t best = keys.size();
      int64_t bestFrame = 0;
      for (size_t i = 0; i < keys.size(); ++i) {
        int64_t last = 0;  // the last seed's frame; 0 when one does not clear
        for (size_t s = 0; s < Seeds(); ++s) {
          const int64_t frame = cleared[i * Seeds() + s];
          last = frame == 0 ? 0 : std::max(last, frame);
          if (last == 0) break;
        }
        if (last != 0 && (best == keys.size() || last < bestFrame)) {
          best = i;
          bestFrame = last;
        }
      }
      if (best == keys.size()) return;
      result_.frames = bestFrame;
      result_.keys.erase(result_.keys.begin() + static_cast<std::ptrdiff_t>(best));
    }
  }

  const SearchOptions search_;
  const int frames_;
  const std::vector<uint64_t> seeds_;
  WorkerPool pool_;
  // The runs the lines are played on, a thread's each; a snapshot of any
  // seed goes into any of them.
  std::vector<std::unique_ptr<HeadlessPlay>> runs_;
  const std::chrono::steady_clock::time_point started_;
  std::vector<PlaySnapshot> starts_;  // a seed's each
  std::vector<SeedLine> startSeeds_;
  Line startLine_;
  Generation generations_[2];
  // The lines played at this decision point, and at the one before (whose
  // kept_ are taken up at this one).
  Children children_, parents_;
  std::vector<uint32_t> kept_;
  std::vector<Learnt> learnt_;
  std::vector<std::unordered_map<uint64_t, uint32_t>> bestAlike_;
  std::vector<uint32_t> alive_;
  std::vector<uint32_t> ranked_[3];
  int nearestBlocks_ = 0;
  int64_t nearestAt_ = 0;
  std::vector<KeyPress> nearestKeys_;
  CellSet hit_;
  SearchResult result_;
};

}  // namespace

SearchResult SearchForClearing(const GameState& room, const HeadlessOptions& options,
                               const SearchOptions& search) {
  return std::make_unique<Search>(room, options, search)->Run();
}

}  // namespace qrk
