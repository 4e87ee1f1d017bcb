#include "playtest/frame_driver.h"

#include <algorithm>
#include <string>

#include "platform/headless/play_script.h"

namespace qrk {

namespace {

constexpr int64_t kMicrosPerHundredth = 10000;
constexpr uint8_t kAllButtons = (1u << MouseDriver::kButtons) - 1;

bool IsDebugKey(BiosKey key) {
  return key.ascii == 0 && (key.scan == kFreezeKey || key.scan == kBackKey ||
                            key.scan == kStepKey || key.scan == kPathKey);
}

}  // namespace

FrameDriver::FrameDriver(HeadlessBackend& core, Backend& device, DriveMode mode)
    : core_(core), device_(device), mode_(mode) {
  core_.SetOpenEnded(mode_ == DriveMode::kLive);
  core_.onBoundary = [this](int64_t frame) { AtBoundary(frame); };
}

void FrameDriver::SetCaption(std::string_view caption) {
  constexpr std::string_view kGame = "qroomkit", kTool = "qroomtool";
  if (!caption.starts_with(kGame)) return device_.SetCaption(caption);
  device_.SetCaption(std::string(kTool) + std::string(caption.substr(kGame.size())));
}

bool FrameDriver::SetGraphics(bool on) {
  core_.SetGraphics(on);
  if (!on && keepWindow_) return true;
  return device_.SetGraphics(on);
}

void FrameDriver::PlayStarted() {
  realStart_ = device_.Microseconds() - core_.Microseconds();
  core_.PlayStarted();
}

// Replayed, followed or stepped frames take the times their script gives.
void FrameDriver::TimeFrame() {
  if (mode_ != DriveMode::kLive || Replaying() || frozen_ || Following()) return;
  // What the frame took: the virtual clock is brought to within a
  // hundredth behind the real one.
  const int64_t behind = device_.Microseconds() - realStart_ - core_.Microseconds();
  core_.TimeNextFrame(static_cast<int32_t>(
      std::clamp<int64_t>(behind / kMicrosPerHundredth, 0, kLongestFrameTime)));
}

// Paced, the device shows every page: its input, added as the run goes,
// leaves no script that could draw the pages afterwards.
bool FrameDriver::PictureWanted() {
  const bool scripted = core_.PictureWanted();
  if (Replaying()) return scripted || core_.PagesShown() + 1 == replayDrawn_;
  return mode_ != DriveMode::kFast || scripted || device_.PictureWanted();
}

void FrameDriver::PageShown(const VideoAdapter& video) {
  TimeFrame();
  core_.PageShown(video);
  if (Replaying() && core_.PagesShown() != replayDrawn_) return;
  if (!page_) page_ = std::make_unique<VideoAdapter>();
  *page_ = video;
  if (debugged_ || Replaying()) return;  // ShowPage shows it
  device_.PageShown(video);
  Pace();
}

void FrameDriver::ShowPage() {
  if (!page_) return;
  if (!shown_) shown_ = std::make_unique<VideoAdapter>();
  *shown_ = *page_;
  if (drawOver) drawOver(*shown_);
  device_.PageShown(*shown_);
  Pace();
}

void FrameDriver::PageSkipped() {
  TimeFrame();
  core_.PageSkipped();
  if (!Replaying()) Pace();
}

void FrameDriver::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  if (!Replaying()) TakeDeviceInput();
  core_.PumpEvents(keyboard, mouse);
}

void FrameDriver::SetFrozen(bool on) {
  frozen_ = on;
  Rebase();
}

bool FrameDriver::Following() const {
  return mode_ == DriveMode::kScript || core_.PagesShown() < followThrough_;
}

// The user takes over from the frame the input is for: what the script
// (or the history gone back over) held from there on is dropped, and the
// run is live from then on.
void FrameDriver::Branch(int64_t frame) {
  core_.DropFrom(frame);
  held_ = core_.ButtonsHeldBefore(frame);
  followThrough_ = 0;
  branchedAt_ = frame;
  if (mode_ == DriveMode::kScript) {
    mode_ = DriveMode::kLive;
    core_.SetOpenEnded(true);
    Rebase();
  }
}

void FrameDriver::TakeDeviceInput() {
  arrived_.clear();
  device_.TakeInput(arrived_);
  if (mode_ == DriveMode::kFast) {
    const bool esc = std::any_of(arrived_.begin(), arrived_.end(), [](const InputEvent& e) {
      return e.kind == InputKind::kKey && e.key == kEscKey;
    });
    if (esc || device_.CloseRequested()) stopRequested_ = true;
    return;
  }
  for (const InputEvent& e : arrived_) {
    const bool key = e.kind == InputKind::kKey;
    if (stopKey_ && key && e.key == *stopKey_) {
      stopRequested_ = true;
      continue;
    }
    if (debugged_ && key && IsDebugKey(e.key)) {
      debugKeys_.push_back(e.key.scan);
      continue;
    }
    if (key && e.key == kEscKey) escPending_ = true;
    pending_.push_back(e);
  }
  // A device whose user is a script (the editor's) has nobody at it once
  // the script is spent: the run ends as when a window is closed.
  const bool spent =
      device_.FrameLimitReached() || (!device_.InputToCome() && !device_.PicturesToCome());
  if (device_.CloseRequested() || spent) closeRequested_ = true;
}

void FrameDriver::TakeInputNow() {
  TakeDeviceInput();
  if (!stopRequested_ && stopWanted && stopWanted()) stopRequested_ = true;
}

void FrameDriver::AtBoundary(int64_t frame) {
  if (Replaying()) return;
  TakeInputNow();
  AddPending(frame);
  if (!closeRequested_ && !stopRequested_) return;
  // An end wanted while a button is held: it comes up, so that no wait for
  // the buttons holds the end off. A scripted run's buttons are not known
  // here; all of them come up.
  if (mode_ == DriveMode::kScript && !releasedAll_) {
    held_ = kAllButtons;
    releasedAll_ = true;
  }
  for (uint8_t b = 0; b < MouseDriver::kButtons; ++b) {
    if (held_ & (1u << b)) Add(frame, ButtonEvent(InputKind::kRelease, b));
  }
  // Esc at every boundary until the run ends: one that ends a pause is
  // thrown away, the next ends the play-test.
  if (closeRequested_) Add(frame, KeyEvent(kEscKey));
}

void FrameDriver::AddPending(int64_t frame) {
  for (const InputEvent& e : pending_) {
    if (Following()) {
      // A key or a click takes over; a pointer moving or a button let go
      // over a run that is not the user's would land where nobody chose.
      if (e.kind != InputKind::kKey && e.kind != InputKind::kPress) continue;
      Branch(frame);
    }
    Add(frame, e);
  }
  pending_.clear();
  escPending_ = false;
}

void FrameDriver::Add(int64_t frame, const InputEvent& input) {
  if (input.kind == InputKind::kPress || input.kind == InputKind::kRelease) {
    const uint8_t bit = static_cast<uint8_t>(1u << input.button);
    const bool press = input.kind == InputKind::kPress;
    // A press of a held button, or a release of one that is up, does
    // nothing; the script does without it.
    if (press == ((held_ & bit) != 0)) return;
    held_ = press ? held_ | bit : held_ & ~bit;
  }
  core_.AddInput(frame, input);
}

bool FrameDriver::FrameLimitReached() {
  if (stopRequested_) core_.StopHere();
  return core_.FrameLimitReached();
}

bool FrameDriver::DeclineClose() {
  closeRequested_ = false;
  return device_.DeclineClose();
}

void FrameDriver::Tone(uint32_t hz) {
  core_.Tone(hz);
  if (mode_ != DriveMode::kFast && !Replaying()) device_.Tone(hz);
}

void FrameDriver::Wait(uint32_t milliseconds) {
  core_.Wait(milliseconds);
  if (mode_ != DriveMode::kFast && !Replaying()) device_.Wait(milliseconds);
  Pace();
}

void FrameDriver::Idle() {
  core_.Idle();
  Pace();
}

void FrameDriver::Pace() {
  if (mode_ != DriveMode::kFast && !Replaying()) {
    device_.SleepUntil(realStart_ + core_.Microseconds());
  }
}

}  // namespace qrk
