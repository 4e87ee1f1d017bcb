#pragma once
// The emulated VGA adapter: the mode number, the 256-entry DAC of 6-bit
// levels and the 64000 bytes of mode-13h video memory. Both backends show
// the same bytes through the same DAC.
#include <array>
#include <cstdint>

namespace qrk {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kPageBytes = kScreenWidth * kScreenHeight;  // 64000

inline constexpr uint8_t kTextMode = 0x03;
inline constexpr uint8_t kMode13h = 0x13;

// A DAC level 0..63 as an 8-bit level 0..255, rounded: how the window and
// the pictures written to files show the DAC.
constexpr uint8_t DacLevelTo8Bit(uint8_t level) {
  return static_cast<uint8_t>(((level & 63) * 255 + 31) / 63);
}

struct VideoAdapter {
  uint8_t mode = kTextMode;
  std::array<uint8_t, 768> dac{};  // red, green, blue per entry, levels 0..63
  std::array<uint8_t, kPageBytes> memory{};
};

}  // namespace qrk
