#pragma once
// The BIOS keyboard buffer: up to 15 keys, each an ASCII code and a scan
// code. Read the way the program reads keys: a special key (ASCII 0) comes
// out as the character 0, and the next read returns its scan code.
#include <array>
#include <cstdint>

namespace qrk {

class KeyboardBuffer {
 public:
  static constexpr int kDepth = 15;

  // False when the buffer is full; the key is then lost, as on the PC.
  bool Push(uint8_t ascii, uint8_t scanCode);
  bool PushChar(uint8_t ascii) { return Push(ascii, 0); }
  bool PushSpecial(uint8_t scanCode) { return Push(0, scanCode); }

  bool KeyWaiting() const { return hasPendingScan_ || count_ > 0; }
  // Only call while KeyWaiting(); returns 0 otherwise.
  uint8_t ReadKey();
  void Clear();
  int Count() const { return count_; }

 private:
  struct Key {
    uint8_t ascii;
    uint8_t scan;
  };
  std::array<Key, kDepth> keys_{};
  int head_ = 0;
  int count_ = 0;
  bool hasPendingScan_ = false;
  uint8_t pendingScan_ = 0;
};

}  // namespace qrk
