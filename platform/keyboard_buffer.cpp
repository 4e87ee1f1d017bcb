#include "platform/keyboard_buffer.h"

namespace qrk {

bool KeyboardBuffer::Push(BiosKey key) {
  if (count_ == kDepth) return false;
  keys_[(head_ + count_) % kDepth] = key;
  ++count_;
  return true;
}

uint8_t KeyboardBuffer::ReadKey() {
  if (hasPendingScan_) {
    hasPendingScan_ = false;
    return pendingScan_;
  }
  if (count_ == 0) return 0;
  const BiosKey key = keys_[head_];
  head_ = (head_ + 1) % kDepth;
  --count_;
  if (key.ascii == 0) {
    hasPendingScan_ = true;
    pendingScan_ = static_cast<uint8_t>(key.scan);
  }
  return key.ascii;
}

void KeyboardBuffer::Clear() {
  head_ = 0;
  count_ = 0;
  hasPendingScan_ = false;
}

}  // namespace qrk
