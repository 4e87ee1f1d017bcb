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
  return static_cast<int32_t>((options_.startTimeOfDay + run_.micros / kMicrosPerHundredth) %
                              8640000);
}

bool HeadlessBackend::SetGraphics(bool) { return true; }

bool HeadlessBackend::PictureWanted() {
  const int64_t page = run_.pages + 1;
  const std::vector<int64_t>& draw = options_.drawPages;
  while (run_.nextDrawPage < draw.size() && draw[run_.nextDrawPage] < page) ++run_.nextDrawPage;
  return options_.drawEveryPage ||
         (run_.nextShot < shots_.size() && shots_[run_.nextShot].frame <= page) ||
         (run_.nextDrawPage < draw.size() && draw[run_.nextDrawPage] == page);
}

void HeadlessBackend::PageShown(const VideoAdapter& video) {
  ++run_.pages;
  lastFrame_.pixels = video.memory;
  lastFrame_.dac = video.dac;
  lastFramePage_ = run_.pages;
  for (; run_.nextShot < shots_.size() && shots_[run_.nextShot].frame <= run_.pages;
       ++run_.nextShot) {
    if (onShot) onShot(shots_[run_.nextShot].file, lastFrame_);
  }
  NextPage();
}

// Never a shot's page: that one is drawn.
void HeadlessBackend::PageSkipped() {
  ++run_.pages;
  NextPage();
}

void HeadlessBackend::NextPage() {
  run_.micros += int64_t{options_.frameTime} * kMicrosPerHundredth;
  run_.idleMicros = 0;
  DeliverThrough(run_.pages + 1);
}

void HeadlessBackend::PlayStarted() { DeliverThrough(1); }

void HeadlessBackend::DeliverThrough(int64_t frame) {
  run_.dueThrough = std::max(run_.dueThrough, frame);
}

void HeadlessBackend::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  mouse.SetInstalled(options_.mouseInstalled);
  for (; run_.nextInput < input_.size() && input_[run_.nextInput].frame <= run_.dueThrough;
       ++run_.nextInput) {
    Deliver(input_[run_.nextInput], keyboard, mouse);
  }
  if (run_.closeDue) {
    run_.closeDue = false;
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

void HeadlessBackend::Tone(uint32_t hz) { tones_.push_back({run_.micros, hz}); }

void HeadlessBackend::Wait(uint32_t milliseconds) { run_.micros += int64_t{milliseconds} * 1000; }

void HeadlessBackend::Idle() {
  run_.micros += kIdleMicros;
  run_.idleMicros += kIdleMicros;
  if (run_.idleMicros < std::max<int64_t>(int64_t{options_.frameTime} * kMicrosPerHundredth, 1)) {
    return;
  }
  run_.idleMicros = 0;
  if (!input_.empty() && input_.back().frame > run_.dueThrough) {
    DeliverThrough(run_.dueThrough + 1);
  } else {
    run_.closeDue = true;
  }
}

void HeadlessBackend::RestoreRunState(const RunState& state) {
  run_ = state.position;
  if (state.tones < tones_.size()) tones_.resize(state.tones);
}

std::vector<ScriptEvent> HeadlessBackend::ShotsNotTaken() const {
  return {shots_.begin() + static_cast<std::ptrdiff_t>(run_.nextShot), shots_.end()};
}

}  // namespace qrk
