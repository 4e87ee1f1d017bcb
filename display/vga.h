#pragma once
// The VGA display unit: mode 13h on and off, the palette, one current draw
// target (a 64000-byte page) and the drawing primitives on it.
#include <array>
#include <cstdint>

#include "platform/machine.h"

namespace qrk {

using Palette = std::array<uint8_t, 768>;  // red, green, blue per entry, 0..63

struct DisplayUnit {
  Machine* machine;
  uint8_t* drawTarget;
  bool hasFastCopy;
  uint8_t savedMode;
  Palette savedPalette;
  // FillQuad's work state, kept between calls.
  std::array<int16_t, 200> leftX;
  std::array<int16_t, 200> rightX;
  int16_t spanTop;
  int16_t spanBottom;
};

// The unit's start: binds the machine and settles HasFastCopy.
void StartDisplayUnit(DisplayUnit& unit, Machine& machine);

bool EnterVgaMode(DisplayUnit& unit);
void LeaveVgaMode(DisplayUnit& unit);
void SetDrawTarget(DisplayUnit& unit, uint8_t* page);
void PresentPage(DisplayUnit& unit);
void SetPalette(DisplayUnit& unit, const Palette& table);
void PutPixel(DisplayUnit& unit, int16_t x, int16_t y, uint8_t colour);
void DrawLine(DisplayUnit& unit, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void FillQuad(DisplayUnit& unit, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
              int16_t y3, int16_t x4, int16_t y4, uint8_t colour);

}  // namespace qrk
