#include "platform/keyboard_buffer.h"

namespace qrk {

bool KeyboardBuffer::Push(uint8_t ascii, uint8_t scanCode) {
  if (count_ == kDepth) return false;
  keys_[(head_ + count_) % kDepth] = Key{ascii, scanCode};
  ++count_;
  return true;
}

uint8_t KeyboardBuffer::ReadKey() {
  if (hasPendingScan_) {
    hasPendingScan_ = false;
    return pendingScan_;
  }
  if (count_ == 0) return 0;
  Key key = keys_[head_];
  head_ = (head_ + 1) % kDepth;
  --count_;
  if (key.ascii == 0) {
    hasPendingScan_ = true;
    pendingScan_ = key.scan;
  }
  return key.ascii;
}

void KeyboardBuffer::Clear() {
  head_ = 0;
  count_ = 0;
  hasPendingScan_ = false;
}

}  // namespace qrk
