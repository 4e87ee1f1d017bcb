#pragma once
// The turns that the keys and the mouse add to the pending rotations: held
// at extended precision and added to the single-precision pending values.
namespace qrk {

inline constexpr long double kRotationStep = 0.1L;
inline constexpr long double kHalfTurn = 3.14159265358979323846264338327950288L;

inline void AddRotation(float& pending, long double change) {
  pending = static_cast<float>(pending + change);
}

}  // namespace qrk
