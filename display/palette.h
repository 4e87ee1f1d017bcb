#pragma once
// GamePalette: 32 groups of eight shades; group g is entries 8g to 8g + 7.
#include "display/vga.h"

namespace qrk {

extern const Palette GamePalette;

}  // namespace qrk
