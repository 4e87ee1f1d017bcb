#pragma once
// The turns that the keys and the mouse add to the pending rotations: held
// at extended precision and added to the single-precision pending values.
#include "math3d/extended.h"

namespace qrk {

inline constexpr Extended kRotationStep = Extended::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD);  // 0.1
inline constexpr Extended kHalfTurn = Extended::FromBits(0x4000, 0xC90FDAA22168C235);      // pi

inline void AddRotation(float& pending, Extended change) {
  pending = static_cast<float>(pending + change);
}

}  // namespace qrk
