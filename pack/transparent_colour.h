#pragma once
// The colour that sprite and cursor pictures leave undrawn: where a picture
// has it, the page keeps what was there.
#include <cstdint>

namespace qrk {

inline constexpr uint8_t kTransparentColour = 1;

}  // namespace qrk
