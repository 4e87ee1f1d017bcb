#pragma once
// One thing the user did at the keyboard or the mouse, as the emulated
// devices take it. A backend that delivers its input itself pushes it into
// the devices at once; a driver of frames takes it as events and delivers
// them at a frame's boundary, and a script holds them with their frames.
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"

namespace qrk {

enum class InputKind : uint8_t { kKey, kMouse, kPress, kRelease };

struct InputEvent {
  InputKind kind = InputKind::kKey;
  BiosKey key;    // kKey
  int16_t x = 0;  // kMouse: the screen pixel the pointer moves to
  int16_t y = 0;
  uint8_t button = 0;  // kPress, kRelease: 0 left, 1 right, 2 middle
  bool operator==(const InputEvent&) const = default;
};

constexpr InputEvent KeyEvent(BiosKey key) { return {InputKind::kKey, key}; }
constexpr InputEvent MouseEvent(int16_t x, int16_t y) { return {InputKind::kMouse, {}, x, y}; }
constexpr InputEvent ButtonEvent(InputKind kind, uint8_t button) {
  return {kind, {}, 0, 0, button};
}

// Into the keyboard buffer (where a key is lost when it is full, as on the
// PC) or the mouse driver.
void DeliverInput(const InputEvent& event, KeyboardBuffer& keyboard, MouseDriver& mouse);

// The pointer moves a device passes on: a move to the screen pixel of the
// last one taken is dropped, so that moves within one pixel are taken once;
// after Forget (the program has moved the pointer) the next is taken.
class PointerMoves {
 public:
  bool Take(int16_t x, int16_t y) {
    if (last_ == std::pair{x, y}) return false;
    last_ = {x, y};
    return true;
  }
  void Forget() { last_.reset(); }

 private:
  std::optional<std::pair<int16_t, int16_t>> last_;
};

}  // namespace qrk
