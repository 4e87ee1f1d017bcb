#pragma once
// GamePalette: 32 groups of eight shades; group g is entries 8g to 8g + 7.
#include <string_view>

#include "display/vga.h"

namespace qrk {

extern const Palette GamePalette;

// What a designer calls the colour of group g (0 to 31): "navy", "red".
std::string_view ColourGroupName(int group);

}  // namespace qrk
