/*
 * Turns movement and button events into a pointer position, logs per button and mickey totals,
 * which the query functions then read back. Relative and absolute movement both go through Motion,
 * so the mickey counters and the position advance together. Code that moves the pointer or changes
 * its range ends in Clamp, which keeps the position inside the current limits. The press and
 * release queries and ReadMotion consume what they report, so a second call sees only what came in
 * between.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

namespace qrk {

namespace {
constexpr int kMickeysPer8X = 8;
constexpr int kMickeysPer8Y = 16;

int16_t Saturate16(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}
}  // namespace

void MouseDriver::Motion(int mickeysX, int mickeysY) {
  motionX_ += mickeysX;
  motionY_ += mickeysY;
  x_ = Saturate16(x_ + mickeysX * 8 / kMickeysPer8X);
  // Two mickeys make one row, and the odd one is carried in eighths: 3 mickeys give 24, so 1 row
  // with 8 left, and 1 more mickey completes the next row. Division truncates towards zero, so
  // upward movement carries a negative rest the same way.
  restY_ += mickeysY * 8;
  int rows = restY_ / kMickeysPer8Y;
  restY_ -= rows * kMickeysPer8Y;
  y_ = Saturate16(y_ + rows);
  Clamp();
}

void MouseDriver::MoveToScreen(int screenX, int screenY) {
  // One screen pixel is two virtual positions across but one down.
  int dx = screenX * 2 - x_;
  int dy = screenY - y_;
  // With a rest left over, the exact number of mickeys computed below could land a row off.
  restY_ = 0;
  Motion(dx * kMickeysPer8X / 8, dy * kMickeysPer8Y / 8);
}

void MouseDriver::ButtonDown(int button) {
  if (button < 0 || button >= kButtons) return;
  uint16_t bit = static_cast<uint16_t>(1u << button);
  // A repeated down event for a held button must not count as another press.
  if (buttons_ & bit) return;
  buttons_ |= bit;
  presses_[button] = ButtonLog{static_cast<uint16_t>(presses_[button].count + 1), x_, y_};
}

void MouseDriver::ButtonUp(int button) {
  if (button < 0 || button >= kButtons) return;
  uint16_t bit = static_cast<uint16_t>(1u << button);
  if (!(buttons_ & bit)) return;
  buttons_ &= static_cast<uint16_t>(~bit);
  releases_[button] = ButtonLog{static_cast<uint16_t>(releases_[button].count + 1), x_, y_};
}

// buttons_ is kept: a button held across the reset must still be marked down, or ButtonUp would
// ignore its release.
uint16_t MouseDriver::Reset() {
  if (!installed_) return 0;
  minX_ = 0;
  maxX_ = 639;
  minY_ = 0;
  maxY_ = 199;
  x_ = 320;
  y_ = 100;
  presses_ = {};
  releases_ = {};
  motionX_ = motionY_ = restY_ = 0;
  return 0xFFFF;
}

void MouseDriver::GetState(uint16_t& buttons, int16_t& x, int16_t& y) const {
  buttons = buttons_;
  x = x_;
  y = y_;
}

void MouseDriver::SetPosition(int16_t x, int16_t y) {
  x_ = x;
  y_ = y;
  restY_ = 0;
  Clamp();
}

void MouseDriver::TakeButtonLog(std::array<ButtonLog, kButtons>& logs, int button, uint16_t& status,
                                uint16_t& count, int16_t& x, int16_t& y) {
  status = buttons_;
  if (button < 0 || button >= kButtons) {
    count = 0;
    x = x_;
    y = y_;
    return;
  }
  count = logs[button].count;
  x = logs[button].x;
  y = logs[button].y;
  // Only the count is cleared, so a query with no new event still reports where the last one
  // happened.
  logs[button].count = 0;
}

void MouseDriver::GetPressInfo(int button, uint16_t& status, uint16_t& count, int16_t& x,
                               int16_t& y) {
  TakeButtonLog(presses_, button, status, count, x, y);
}

bool MouseDriver::ReleasesWaiting() const {
  for (const ButtonLog& log : releases_) {
    if (log.count != 0) return true;
  }
  return false;
}

void MouseDriver::GetReleaseInfo(int button, uint16_t& status, uint16_t& count, int16_t& x,
                                 int16_t& y) {
  TakeButtonLog(releases_, button, status, count, x, y);
}

void MouseDriver::SetHorizontalRange(int16_t min, int16_t max) {
  // std::clamp needs its lower bound first, so limits given in reverse are swapped.
  minX_ = std::min(min, max);
  maxX_ = std::max(min, max);
  Clamp();
}

void MouseDriver::SetVerticalRange(int16_t min, int16_t max) {
  minY_ = std::min(min, max);
  maxY_ = std::max(min, max);
  Clamp();
}

void MouseDriver::ReadMotion(int16_t& mickeysX, int16_t& mickeysY) {
  mickeysX = Saturate16(motionX_);
  mickeysY = Saturate16(motionY_);
  motionX_ = motionY_ = 0;
}

void MouseDriver::Clamp() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

}  // namespace qrk
