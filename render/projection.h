#pragma once
// Perspective projection of view-space points onto the 320 x 200 screen:
// the eye at the origin looking along +z, x to the right, y down.
#include "math3d/extended.h"
#include "math3d/vec3.h"
#include "room/game_state.h"

namespace qrk {

inline constexpr float kProjectionScale = 240.0f;
// The horizontal aspect factor 1.2, held in extended precision.
inline constexpr Extended kAspect = Extended::FromBits(0x3FFF, 0x999999999999999A);
inline constexpr int16_t kScreenCentreX = 160;
inline constexpr int16_t kScreenCentreY = 93;

// The coordinate given for a point that cannot be projected: one at or
// behind the eye plane, or one whose screen position leaves the 32-bit
// range. It lies far off the top left of the screen.
inline constexpr int16_t kUnprojectable = -32768;

// x = trunc(p.x / p.z * 240 * 1.2 + 160), y = trunc(p.y / p.z * 240 + 93),
// evaluated in extended precision; each result is the low 16 bits of the
// 32-bit truncation.
ScreenPoint ProjectPoint(const Vec3& p);

// One coordinate of a point seen from farther away, as ProjectPoint works
// it out: trunc(along / (depth + fartherBy) * 240 (* 1.2 when horizontal)
// + centre), or kUnprojectable.
int16_t ProjectCoordinate(float along, float depth, float fartherBy, bool horizontal,
                          int16_t centre);

}  // namespace qrk
