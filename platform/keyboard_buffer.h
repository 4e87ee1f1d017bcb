#pragma once
// The BIOS keyboard buffer: up to 15 keys, each an ASCII code and a scan
// code. Read the way the program reads keys: a special key (ASCII 0) comes
// out as the character 0, and the next read returns its scan code.
#include <array>
#include <cstdint>

namespace qrk {

// Character codes of the keys that deliver one besides the printable ones.
inline constexpr uint8_t kBackspaceChar = 8;
inline constexpr uint8_t kTabChar = 9;
inline constexpr uint8_t kEnterChar = 13;
inline constexpr uint8_t kEscChar = 27;
inline constexpr uint8_t kSpaceChar = 32;

// Scan codes of the PC keyboard that the backends deliver. kNone goes with
// a character typed as text, whose key the backends do not tell.
enum class ScanCode : uint8_t {
  kNone = 0,
  kEsc = 1,
  kBackspace = 14,
  kTab = 15,
  kEnter = 28,
  kSpace = 57,
  kF1 = 59,
  kF2 = 60,
  kF3 = 61,
  kF4 = 62,
  kF5 = 63,
  kF6 = 64,
  kF7 = 65,
  kF8 = 66,
  kF9 = 67,
  kF10 = 68,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81,
  kIns = 82,
  kDel = 83,
};

// A key as the BIOS buffers it: its character and scan code; a special key
// has the character 0.
struct BiosKey {
  uint8_t ascii = 0;
  ScanCode scan = ScanCode::kNone;
  bool operator==(const BiosKey&) const = default;
};

inline constexpr BiosKey kBackspaceKey{kBackspaceChar, ScanCode::kBackspace};
inline constexpr BiosKey kTabKey{kTabChar, ScanCode::kTab};
inline constexpr BiosKey kEnterKey{kEnterChar, ScanCode::kEnter};
inline constexpr BiosKey kEscKey{kEscChar, ScanCode::kEsc};
inline constexpr BiosKey kSpaceKey{kSpaceChar, ScanCode::kSpace};
constexpr BiosKey SpecialKey(ScanCode scan) { return {0, scan}; }

// Ctrl and a letter (either case): the letter's place in the alphabet as
// the character (Ctrl+A is 1, Ctrl+S is 19) and the letter key's scan code.
BiosKey CtrlKey(char letter);

class KeyboardBuffer {
 public:
  static constexpr int kDepth = 15;

  // False when the buffer is full; the key is then lost, as on the PC.
  bool Push(BiosKey key);
  bool PushChar(uint8_t ascii) { return Push({ascii, ScanCode::kNone}); }

  bool KeyWaiting() const { return hasPendingScan_ || count_ > 0; }
  // Only call while KeyWaiting(); returns 0 otherwise.
  uint8_t ReadKey();
  void Clear();
  int Count() const { return count_; }

 private:
  std::array<BiosKey, kDepth> keys_{};
  int head_ = 0;
  int count_ = 0;
  bool hasPendingScan_ = false;
  uint8_t pendingScan_ = 0;
};

}  // namespace qrk
