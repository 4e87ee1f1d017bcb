#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>

#include "platform/close_request.h"

namespace qrk {

namespace {
constexpr int64_t kMicrosPerHundredth = 10000;
constexpr int64_t kIdleMicros = 1000;
}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {
  for (ScriptEvent& e : options_.events) {
    (e.kind == ScriptEventKind::kShot ? shots_ : input_).push_back(std::move(e));
  }
  options_.events.clear();
}

void HeadlessBackend::ErrorLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

int32_t HeadlessBackend::TimeOfDay() {
  return static_cast<int32_t>((options_.startTimeOfDay + micros_ / kMicrosPerHundredth) % 8640000);
}

bool HeadlessBackend::SetGraphics(bool) { return true; }

bool HeadlessBackend::PictureWanted() {
  const int64_t page = pages_ + 1;
  const std::vector<int64_t>& draw = options_.drawPages;
  while (nextDrawPage_ < draw.size() && draw[nextDrawPage_] < page) ++nextDrawPage_;
  return options_.drawEveryPage || (nextShot_ < shots_.size() && shots_[nextShot_].frame <= page) ||
         (nextDrawPage_ < draw.size() && draw[nextDrawPage_] == page);
}

void HeadlessBackend::PageShown(const VideoAdapter& video) {
  ++pages_;
  lastFrame_.pixels = video.memory;
  lastFrame_.dac = video.dac;
  lastFramePage_ = pages_;
  for (; nextShot_ < shots_.size() && shots_[nextShot_].frame <= pages_; ++nextShot_) {
    if (onShot) onShot(shots_[nextShot_].file, lastFrame_);
  }
  NextPage();
}

// Never a shot's page: that one is drawn.
void HeadlessBackend::PageSkipped() {
  ++pages_;
  NextPage();
}

void HeadlessBackend::NextPage() {
  micros_ += int64_t{options_.frameTime} * kMicrosPerHundredth;
  idleMicros_ = 0;
  DeliverThrough(pages_ + 1);
}

void HeadlessBackend::PlayStarted() { DeliverThrough(1); }

void HeadlessBackend::DeliverThrough(int64_t frame) { dueThrough_ = std::max(dueThrough_, frame); }

void HeadlessBackend::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  mouse.SetInstalled(options_.mouseInstalled);
  for (; nextInput_ < input_.size() && input_[nextInput_].frame <= dueThrough_; ++nextInput_) {
    Deliver(input_[nextInput_], keyboard, mouse);
  }
  if (closeDue_) {
    closeDue_ = false;
    DeliverCloseRequest(keyboard, mouse);
  }
}

void HeadlessBackend::Deliver(const ScriptEvent& e, KeyboardBuffer& keyboard, MouseDriver& mouse) {
  switch (e.kind) {
    case ScriptEventKind::kKey:
      keyboard.Push(e.key);
      break;
    case ScriptEventKind::kMouse:
      mouse.MoveToScreen(e.x, e.y);
      break;
    case ScriptEventKind::kPress:
      mouse.ButtonDown(e.button);
      break;
    case ScriptEventKind::kRelease:
      mouse.ButtonUp(e.button);
      break;
    case ScriptEventKind::kShot:
      break;
  }
}

void HeadlessBackend::Tone(uint32_t hz) { tones_.push_back({micros_, hz}); }

void HeadlessBackend::Wait(uint32_t milliseconds) { micros_ += int64_t{milliseconds} * 1000; }

void HeadlessBackend::Idle() {
  micros_ += kIdleMicros;
  idleMicros_ += kIdleMicros;
  if (idleMicros_ < std::max<int64_t>(int64_t{options_.frameTime} * kMicrosPerHundredth, 1)) {
    return;
  }
  idleMicros_ = 0;
  if (!input_.empty() && input_.back().frame > dueThrough_) {
    DeliverThrough(dueThrough_ + 1);
  } else {
    closeDue_ = true;
  }
}

HeadlessBackend::RunState HeadlessBackend::SaveRunState() const {
  return {micros_,   pages_,        idleMicros_,   dueThrough_, nextInput_,
          nextShot_, nextDrawPage_, tones_.size(), closeDue_};
}

void HeadlessBackend::RestoreRunState(const RunState& state) {
  micros_ = state.micros;
  pages_ = state.pages;
  idleMicros_ = state.idleMicros;
  dueThrough_ = state.dueThrough;
  nextInput_ = state.nextInput;
  nextShot_ = state.nextShot;
  nextDrawPage_ = state.nextDrawPage;
  if (state.tones < tones_.size()) tones_.resize(state.tones);
  closeDue_ = state.closeDue;
}

std::vector<ScriptEvent> HeadlessBackend::ShotsNotTaken() const {
  return {shots_.begin() + static_cast<std::ptrdiff_t>(nextShot_), shots_.end()};
}

}  // namespace qrk
