#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/close_request.h"

namespace qrk {

namespace {
constexpr int64_t kMicrosPerHundredth = 10000;
constexpr int64_t kIdleMicros = 1000;

bool EarlierFrame(const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; }
}  // namespace

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {
  // The input stays where it is, the rest taken out of it: a long script
  // is held once.
  input_ = std::move(options_.events);
  std::erase_if(input_, [&](ScriptEvent& e) {
    switch (e.kind) {
      case ScriptEventKind::kInput:
        return false;
      case ScriptEventKind::kShot:
        shots_.push_back(std::move(e));
        break;
      case ScriptEventKind::kFrameTime:
        frameTimes_.push_back(std::move(e));
        break;
      case ScriptEventKind::kStop:
        run_.stopFrame = std::min(run_.stopFrame, e.frame);
        break;
    }
    return true;
  });
}

void HeadlessBackend::ErrorLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

int32_t HeadlessBackend::TimeOfDay() {
  // With the default start of 4320000 and 25000 microseconds run, the division gives 2 and the
  // result is 4320002. The remainder wraps the clock at midnight.
  return static_cast<int32_t>((options_.startTimeOfDay + run_.micros / kMicrosPerHundredth) %
                              kHundredthsPerDay);
}

bool HeadlessBackend::SetGraphics(bool) { return true; }

bool HeadlessBackend::PictureWanted() {
  const int64_t page = run_.pages + 1;
  const std::vector<int64_t>& draw = options_.drawPages;
  while (run_.nextDrawPage < draw.size() && draw[run_.nextDrawPage] < page) ++run_.nextDrawPage;
  const bool limit = page >= std::min(options_.maxFrames, run_.stopFrame);
  return options_.drawEveryPage || (options_.drawLastPage && limit) ||
         (run_.nextShot < shots_.size() && shots_[run_.nextShot].frame <= page) ||
         (run_.nextDrawPage < draw.size() && draw[run_.nextDrawPage] == page);
}

void HeadlessBackend::PageShown(const VideoAdapter& video) {
  ++run_.pages;
  lastFrame_.pixels = video.memory;
  lastFrame_.dac = video.dac;
  lastFramePage_ = run_.pages;
  // A page may have several shots. They are taken before NextPage, so the clock does not yet
  // include this page's time.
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

int32_t HeadlessBackend::FrameTime() {
  int32_t hundredths = options_.frameTime;
  // Entries for earlier pages are passed over, and of several for this page the last wins. The
  // cursor moves on, so this may be called only once for a page.
  for (; run_.nextFrameTime < frameTimes_.size() &&
         frameTimes_[run_.nextFrameTime].frame <= run_.pages;
       ++run_.nextFrameTime) {
    const ScriptEvent& e = frameTimes_[run_.nextFrameTime];
    if (e.frame == run_.pages) hundredths = e.hundredths;
  }
  return hundredths;
}

void HeadlessBackend::NextPage() {
  run_.micros += int64_t{FrameTime()} * kMicrosPerHundredth;
  run_.idleMicros = 0;
  DeliverThrough(run_.pages + 1);
}

void HeadlessBackend::PlayStarted() { DeliverThrough(1); }

void HeadlessBackend::DeliverThrough(int64_t frame) {
  // Idle may already have made later frames due; a page shown afterwards must not move the mark
  // back or announce a boundary twice.
  if (frame <= run_.dueThrough) return;
  run_.dueThrough = frame;
  if (onBoundary) onBoundary(frame);
}

const InputEvent* HeadlessBackend::TakeDue() {
  if (run_.nextInput >= input_.size() || input_[run_.nextInput].frame > run_.dueThrough) {
    return nullptr;
  }
  // The pointer leads into input_, so it is good only until AddInput inserts there.
  return &input_[run_.nextInput++].input;
}

void HeadlessBackend::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  mouse.SetInstalled(options_.mouseInstalled);
  while (const InputEvent* e = TakeDue()) DeliverInput(*e, keyboard, mouse);
  // Comes after the due input, so that the Esc is the last key delivered.
  if (run_.closeDue) {
    run_.closeDue = false;
    DeliverCloseRequest(keyboard, mouse);
  }
}

void HeadlessBackend::TakeInput(std::vector<InputEvent>& events) {
  while (const InputEvent* e = TakeDue()) events.push_back(*e);
  if (run_.closeDue) {
    run_.closeDue = false;
    for (uint8_t b = 0; b < MouseDriver::kButtons; ++b) {
      events.push_back(ButtonEvent(InputKind::kRelease, b));
    }
    events.push_back(KeyEvent(kEscKey));
  }
}

void HeadlessBackend::Tone(uint32_t hz) { tones_.push_back({run_.micros, hz}); }

void HeadlessBackend::Wait(uint32_t milliseconds) { run_.micros += int64_t{milliseconds} * 1000; }

void HeadlessBackend::Idle() {
  run_.micros += kIdleMicros;
  run_.idleMicros += kIdleMicros;
  // With a frame time of 2 the threshold is 20000 microseconds, reached at the 20th call in a row.
  // The lower bound of 1 covers a frame time of 0.
  if (run_.idleMicros < std::max<int64_t>(int64_t{options_.frameTime} * kMicrosPerHundredth, 1)) {
    return;
  }
  run_.idleMicros = 0;
  // Goes forward one frame at a time: with input waiting at frame 10 and frames through 3 due, it
  // takes seven such periods. With no input left to wait for, the close is asked for instead.
  if (open_ || (!input_.empty() && input_.back().frame > run_.dueThrough)) {
    DeliverThrough(run_.dueThrough + 1);
  } else {
    run_.closeDue = true;
  }
}

bool HeadlessBackend::FrameLimitReached() {
  return run_.pages >= options_.maxFrames || run_.pages >= run_.stopFrame;
}

// A stop still to come keeps the script from being spent: the run goes on
// to it as a recording's run went on to its end.
bool HeadlessBackend::InputToCome() {
  return open_ || run_.nextInput < input_.size() ||
         (run_.stopFrame != kNoStop && run_.pages <= run_.stopFrame);
}

void HeadlessBackend::AddInput(int64_t frame, const InputEvent& input) {
  ScriptEvent e;
  e.frame = frame;
  e.input = input;
  // The search starts at the cursor, so input already handed out keeps its place, and new input
  // goes behind what is there for the same frame.
  const auto after = std::upper_bound(input_.begin() + static_cast<std::ptrdiff_t>(run_.nextInput),
                                      input_.end(), e, EarlierFrame);
  input_.insert(after, e);
}

void HeadlessBackend::TimeNextFrame(int32_t hundredths) {
  // The default time needs no entry, which keeps the script from Consumed short.
  if (hundredths == options_.frameTime) return;
  ScriptEvent e;
  e.frame = run_.pages + 1;
  e.kind = ScriptEventKind::kFrameTime;
  e.hundredths = hundredths;
  frameTimes_.insert(std::upper_bound(frameTimes_.begin(), frameTimes_.end(), e, EarlierFrame), e);
}

void HeadlessBackend::DropFrom(int64_t frame) {
  const auto late = [frame](const ScriptEvent& e) { return e.frame >= frame; };
  input_.erase(std::find_if(input_.begin() + static_cast<std::ptrdiff_t>(run_.nextInput),
                            input_.end(), late),
               input_.end());
  frameTimes_.erase(std::find_if(frameTimes_.begin(), frameTimes_.end(), late), frameTimes_.end());
  run_.nextFrameTime = std::min(run_.nextFrameTime, frameTimes_.size());
  if (run_.stopFrame >= frame) run_.stopFrame = kNoStop;
}

uint8_t HeadlessBackend::ButtonsHeldBefore(int64_t frame) const {
  uint8_t held = 0;
  for (const ScriptEvent& e : input_) {
    if (e.frame >= frame) break;
    const uint8_t bit = static_cast<uint8_t>(1u << e.input.button);
    if (e.input.kind == InputKind::kPress) held |= bit;
    if (e.input.kind == InputKind::kRelease) held &= static_cast<uint8_t>(~bit);
  }
  return held;
}

void HeadlessBackend::StopHere() { run_.stopFrame = std::min(run_.stopFrame, run_.pages); }

std::vector<ScriptEvent> HeadlessBackend::Consumed(bool stopped) const {
  // Merged in frame order (the input first within a frame, then its frame
  // time, then a stop) into room made once: a long script is not held twice
  // more.
  const auto input = input_.begin() + static_cast<std::ptrdiff_t>(run_.nextInput);
  const auto timed =
      std::partition_point(frameTimes_.begin(), frameTimes_.end(),
                           [&](const ScriptEvent& e) { return e.frame <= run_.pages; });
  std::vector<ScriptEvent> script;
  script.reserve(run_.nextInput + static_cast<size_t>(timed - frameTimes_.begin()) + 1);
  std::merge(input_.begin(), input, frameTimes_.begin(), timed, std::back_inserter(script),
             EarlierFrame);
  if (stopped || run_.stopFrame <= run_.pages) {
    ScriptEvent stop;
    stop.frame = std::min(run_.stopFrame, run_.pages);
    stop.kind = ScriptEventKind::kStop;
    script.insert(std::upper_bound(script.begin(), script.end(), stop, EarlierFrame), stop);
  }
  return script;
}

void HeadlessBackend::RestoreRunState(const RunState& state) {
  run_ = state.position;
  // The log can only be cut, not regrown, so a state with more tones than are logged leaves it
  // alone.
  if (state.tones < tones_.size()) tones_.resize(state.tones);
}

std::vector<ScriptEvent> HeadlessBackend::Script() const {
  std::vector<ScriptEvent> script = input_;
  script.insert(script.end(), shots_.begin(), shots_.end());
  script.insert(script.end(), frameTimes_.begin(), frameTimes_.end());
  if (run_.stopFrame != kNoStop) {
    ScriptEvent stop;
    stop.frame = run_.stopFrame;
    stop.kind = ScriptEventKind::kStop;
    script.push_back(stop);
  }
  std::stable_sort(script.begin(), script.end(), EarlierFrame);
  return script;
}

std::vector<ScriptEvent> HeadlessBackend::ShotsNotTaken() const {
  return {shots_.begin() + static_cast<std::ptrdiff_t>(run_.nextShot), shots_.end()};
}

}  // namespace qrk
