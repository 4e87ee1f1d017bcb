#include "playtest/frame_driver.h"

#include <algorithm>

#include "platform/headless/play_script.h"

namespace qrk {

namespace {

constexpr int64_t kMicrosPerHundredth = 10000;
constexpr uint8_t kAllButtons = (1u << MouseDriver::kButtons) - 1;

}  // namespace

FrameDriver::FrameDriver(HeadlessBackend& core, Backend& device, DriveMode mode)
    : core_(core), device_(device), mode_(mode) {
  core_.SetOpenEnded(mode_ == DriveMode::kLive);
  core_.onBoundary = [this](int64_t frame) { AtBoundary(frame); };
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

void FrameDriver::TimeFrame() {
  if (mode_ != DriveMode::kLive) return;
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
  return mode_ != DriveMode::kFast || scripted || device_.PictureWanted();
}

void FrameDriver::PageShown(const VideoAdapter& video) {
  TimeFrame();
  core_.PageShown(video);
  device_.PageShown(video);
  Pace();
}

void FrameDriver::PageSkipped() {
  TimeFrame();
  core_.PageSkipped();
  Pace();
}

void FrameDriver::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  TakeDeviceInput();
  core_.PumpEvents(keyboard, mouse);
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
    if (stopKey_ && e.kind == InputKind::kKey && e.key == *stopKey_) {
      stopRequested_ = true;
      continue;
    }
    pending_.push_back(e);
  }
  // A device whose user is a script (the editor's) has nobody at it once
  // the script is spent: the run ends as when a window is closed.
  const bool spent =
      device_.FrameLimitReached() || (!device_.InputToCome() && !device_.PicturesToCome());
  if (device_.CloseRequested() || spent) closeRequested_ = true;
}

void FrameDriver::AtBoundary(int64_t frame) {
  TakeDeviceInput();
  if (!stopRequested_ && stopWanted && stopWanted()) stopRequested_ = true;
  for (const InputEvent& e : pending_) Add(frame, e);
  pending_.clear();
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
  if (mode_ != DriveMode::kFast) device_.Tone(hz);
}

void FrameDriver::Wait(uint32_t milliseconds) {
  core_.Wait(milliseconds);
  if (mode_ != DriveMode::kFast) device_.Wait(milliseconds);
  Pace();
}

void FrameDriver::Idle() {
  core_.Idle();
  Pace();
}

void FrameDriver::Pace() {
  if (mode_ != DriveMode::kFast) device_.SleepUntil(realStart_ + core_.Microseconds());
}

}  // namespace qrk
