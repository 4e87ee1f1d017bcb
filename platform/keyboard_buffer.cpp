/*
 * Makes Ctrl keys and keeps waiting keys in a ring, oldest at head_, with count_ locating the next
 * free place.
 */
#include "platform/keyboard_buffer.h"

namespace qrk {

namespace {

// The scan codes of the letter keys, A to Z.
constexpr uint8_t kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

BiosKey CtrlKey(char letter) {
  // Setting bit 0x20 folds the case: 'S' and 's' both give 18, so character 19 and scan code 31.
  const int i = (letter | 0x20) - 'a';
  if (i < 0 || i >= 26) return {};
  return {static_cast<uint8_t>(i + 1), static_cast<ScanCode>(kLetterScanCodes[i])};
}

bool KeyboardBuffer::Push(BiosKey key) {
  if (count_ == kDepth) return false;
  keys_[(head_ + count_) % kDepth] = key;
  ++count_;
  return true;
}

uint8_t KeyboardBuffer::ReadKey() {
  // Comes before the ring, so no other key gets between a special key's two reads.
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
