#include "playtest/repeat_watch.h"

#include <cstring>

#include "sim/tick_cells.h"
#include "sim/tick_effects.h"

namespace qrk {

namespace {

constexpr int32_t kRecentEvery = 16;

class StepStateWriter {
 public:
  explicit StepStateWriter(StepState& out) : out_(out) {}
  template <typename T>
  StepStateWriter& operator<<(const T& field) {
    std::memcpy(out_.data() + at_, &field, sizeof field);
    at_ += sizeof field;
    return *this;
  }
  size_t Written() const { return at_; }

 private:
  StepState& out_;
  size_t at_ = 0;
};

constexpr size_t kStepStateBytes =
    sizeof(GameState::ballPos) + sizeof(GameState::ballVel) + sizeof(GameState::ballCell) +
    sizeof(GameState::ballCellLow) + sizeof(GameState::ballCellHigh) +
    sizeof(GameState::ballRadius) + sizeof(GameState::baseRadius) + sizeof(GameState::bounceFaces) +
    sizeof(GameState::blockHitThisStep) + sizeof(GameState::ballInRoom) +
    sizeof(GameState::pushSet) + sizeof(GameState::pushMode) + sizeof(GameState::pushStrength) +
    sizeof(GameState::bounceFactor) + sizeof(GameState::savedBounceFactor) +
    sizeof(GameState::breakSameGroup) + sizeof(GameState::breakConnected) +
    sizeof(GameState::breakNeighbours) + sizeof(GameState::blocksLeft) +
    sizeof(GameState::soundOn) + sizeof(GameState::cellCodes) + sizeof(GameState::cellGroups) +
    sizeof(GameState::wallMarks);
static_assert(kStepStateBytes == std::tuple_size_v<StepState>);

StepState StepStateOf(const GameState& g) {
  StepState s;
  StepStateWriter out(s);
  out << g.ballPos << g.ballVel << g.ballCell << g.ballCellLow << g.ballCellHigh << g.ballRadius
      << g.baseRadius << g.bounceFaces << g.blockHitThisStep << g.ballInRoom << g.pushSet
      << g.pushMode << g.pushStrength << g.bounceFactor << g.savedBounceFactor << g.breakSameGroup
      << g.breakConnected << g.breakNeighbours << g.blocksLeft << g.soundOn << g.cellCodes
      << g.cellGroups << g.wallMarks;
  return s;
}

// The state begins with the ball's place and speed.
bool SameBall(const GameState& g, const StepState& s) {
  return std::memcmp(s.data(), &g.ballPos, sizeof g.ballPos) == 0 &&
         std::memcmp(s.data() + sizeof g.ballPos, &g.ballVel, sizeof g.ballVel) == 0;
}

}  // namespace

bool GameRepeats(RepeatWatch& watch, const GameState& g) {
  const bool keepNow =
      !watch.armed || watch.length + 1 == watch.power || watch.sinceRecent + 1 == kRecentEvery;
  // Most frames move the ball: its place and speed alone tell them apart.
  if (!keepNow && !SameBall(g, watch.recent) && !SameBall(g, watch.kept)) {
    ++watch.length;
    ++watch.sinceRecent;
    return false;
  }
  // A timer still counting makes the steps depend on when the ticks fall.
  // Only an item starts one, and taking it changes the cells, so no two
  // equal states have a timer counting between them.
  if (g.paused != 0 || EffectsRunning(g)) {
    Disarm(watch);
    return false;
  }
  const StepState now = StepStateOf(g);
  if (!watch.armed) {
    watch = RepeatWatch{true, 1, 0, 0, now, now};
    return false;
  }
  // The cells are the same as when the kept state was taken, so checking
  // them here checks them for the whole cycle.
  if ((now == watch.recent || now == watch.kept) && !CellsChangeWithTime(g)) return true;
  if (++watch.length == watch.power) {
    watch.kept = now;
    watch.power *= 2;
    watch.length = 0;
  }
  if (++watch.sinceRecent == kRecentEvery) {
    watch.recent = now;
    watch.sinceRecent = 0;
  }
  return false;
}

}  // namespace qrk
