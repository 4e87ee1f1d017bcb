#include "playtest/play_debugger.h"

#include <algorithm>

#include "platform/headless/play_script.h"
#include "playtest/frame_driver.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"

namespace qrk {

namespace {

// The ball's way is shown over so much play time each side of the frame.
constexpr int64_t kPathMicros = 3'000'000;
// While frozen, the device's input is looked at so often.
constexpr int64_t kFrozenLookMicros = 10'000;

}  // namespace

void PlayDebugger::FirstHit::OnEvent(const GameState&, const PlayEvent& event) {
  if (cell) return;
  if (event.kind == PlayEventKind::kBlockHit || event.kind == PlayEventKind::kBlockBroken) {
    cell = event.cell;
  }
}

PlayDebugger::PlayDebugger(HeadlessPlay& play, FrameDriver& driver)
    : play_(play), driver_(driver), now_(std::make_unique<PlaySnapshot>()) {
  driver_.SetDebugged();
  driver_.drawOver = [this](VideoAdapter& page) {
    if (pathShown_) DrawBallPath(page, play_.State(), path_);
    if (frozen_ || pathShown_) DrawTopLines(page, Lines());
  };
}

PlayDebugger::~PlayDebugger() = default;

int64_t PlayDebugger::Frame() const { return play_.Backend().PagesShown(); }

PlayEnd PlayDebugger::Run() {
  if (!play_.Start()) return PlayEnd::kNoGraphics;
  Record();
  Keep();
  std::optional<PlayEnd> end;
  if (openAt_ > 0) {
    driver_.Replay(openAt_);
    while (Frame() < openAt_ && !(end = play_.Frame())) {
      Record();
      Keep();
    }
    driver_.EndReplay();
    head_ = Frame();
    if (!end) {
      Freeze(true);
      Show();
      WaitWhileFrozen();
    }
  }
  while (!end) {
    end = play_.Frame();
    AfterFrame();
    if (end) break;
    if (frozen_) WaitWhileFrozen();
  }
  play_.Finish();
  return *end;
}

void PlayDebugger::AfterFrame() {
  if (const int64_t branch = driver_.TakeBranch()) DropAfter(branch - 1);
  Record();
  head_ = std::max(head_, Frame());
  Keep();
  HandleKeys();
  if (pathShown_) WorkPath();
  Show();
}

void PlayDebugger::Freeze(bool on) {
  frozen_ = on;
  driver_.SetFrozen(on);
}

// While running: F6 and F8 freeze at the frame, F7 goes back one from it;
// a frame wanted on the device's timeline is gone to, frozen.
bool PlayDebugger::HandleKeys() {
  bool changed = false;
  for (const ScanCode key : driver_.TakeDebugKeys()) keys_.push_back(key);
  if (const int64_t wanted = driver_.TakeFrameWanted()) {
    if (!frozen_) Freeze(true);
    GoTo(wanted);
    changed = true;
  }
  while (!keys_.empty()) {
    const ScanCode key = keys_.front();
    keys_.pop_front();
    changed = true;
    if (key == kPathKey) {
      pathShown_ = !pathShown_;
    } else if (!frozen_) {
      Freeze(true);
      if (key == kBackKey) GoTo(Frame() - 1);
    } else if (key == kFreezeKey) {
      Freeze(false);
      return changed;
    } else if (key == kBackKey) {
      GoTo(Frame() - 1);
    } else if (key == kStepKey) {
      stepWanted_ = true;
      return changed;
    }
  }
  return changed;
}

void PlayDebugger::WaitWhileFrozen() {
  while (frozen_ && !stepWanted_) {
    if (driver_.EndWanted()) {
      Freeze(false);  // the Esc or the close reaches the game
      break;
    }
    driver_.TakeInputNow();
    if (HandleKeys()) {
      if (pathShown_) WorkPath();
      Show();
    } else {
      driver_.Rest(kFrozenLookMicros);
    }
  }
  stepWanted_ = false;
  driver_.DeliverKept();
}

void PlayDebugger::GoTo(int64_t frame) {
  frame = std::clamp<int64_t>(frame, 1, head_);
  if (frame == Frame() || head_ < 1) return;
  const auto from = std::partition_point(snapshots_.begin(), snapshots_.end(),
                                         [frame](const Kept& k) { return k.frame < frame; });
  HeadlessBackend& backend = play_.Backend();
  // The stop of the branch played, not of the script as it stood then.
  const int64_t stop = backend.StopFrame();
  play_.Restore(*std::prev(from)->snapshot);
  backend.SetStopFrame(stop);
  driver_.Replay(frame);
  while (Frame() < frame && !play_.Frame()) Record();
  driver_.EndReplay();
  driver_.FollowThrough(head_);
}

void PlayDebugger::Record() {
  const auto f = static_cast<size_t>(Frame());
  if (ballAt_.size() <= f) {
    ballAt_.resize(f + 1);
    microsAt_.resize(f + 1);
  }
  ballAt_[f] = play_.State().ballPos;
  microsAt_[f] = play_.Backend().Microseconds();
}

void PlayDebugger::Keep() {
  const int64_t f = Frame();
  if (f % interval_ != 0 || (!snapshots_.empty() && snapshots_.back().frame >= f)) return;
  snapshots_.push_back({f, std::make_unique<PlaySnapshot>()});
  play_.Save(*snapshots_.back().snapshot);
  while (SnapshotBytes() > budget_ && snapshots_.size() > 1) Thin();
}

// Every other snapshot goes, and they are kept half as often from now on.
void PlayDebugger::Thin() {
  interval_ *= 2;
  std::erase_if(snapshots_, [this](const Kept& k) { return k.frame % interval_ != 0; });
}

// A new branch goes on from frame: what was kept of the old one after it
// is of no use.
void PlayDebugger::DropAfter(int64_t frame) {
  std::erase_if(snapshots_, [frame](const Kept& k) { return k.frame > frame; });
  head_ = frame;
  ballAt_.resize(static_cast<size_t>(frame + 1));
  microsAt_.resize(static_cast<size_t>(frame + 1));
}

void PlayDebugger::WorkPath() {
  const int64_t f = Frame();
  path_.behind.clear();
  for (int64_t i = f; i >= 0 && microsAt_[i] >= microsAt_[f] - kPathMicros; --i) {
    path_.behind.push_back(ballAt_[static_cast<size_t>(i)]);
  }
  path_.ahead.clear();
  if (!twin_) twin_ = play_.Twin(&firstHit_);
  play_.Save(*now_);
  twin_->Restore(*now_);
  twin_->TellFromHere();
  firstHit_.cell.reset();
  const int64_t start = twin_->Backend().Microseconds();
  while (twin_->Backend().Microseconds() - start < kPathMicros) {
    const std::optional<PlayEnd> end = twin_->Frame();
    path_.ahead.push_back(twin_->State().ballPos);
    if (end) break;
  }
  path_.nextHit = firstHit_.cell;
}

void PlayDebugger::Show() {
  driver_.ShowPage();
  driver_.ShowPosition(Frame(), head_, frozen_);
}

std::vector<std::string> PlayDebugger::Lines() const {
  const GameState& g = play_.State();
  std::vector<std::string> lines = {
      std::string(frozen_ ? "frozen  " : "") + "frame " + std::to_string(Frame()) + "  " +
          ClockText(g.elapsedTime),
      "ball in " + CellText(g.ballCell) + "  pushes " + PushesText(g.pushSet),
  };
  if (frozen_) lines.push_back("F6 run  F7 back  F8 on  F9 path");
  return lines;
}

}  // namespace qrk
