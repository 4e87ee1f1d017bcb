#include "render/projection.h"

#include <cmath>
#include <cstdint>

namespace qrk {

int16_t TruncateToScreen(long double value) {
  const long double t = std::trunc(value);
  if (!(t >= INT32_MIN && t <= INT32_MAX)) return kUnprojectable;
  return static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<uint32_t>(static_cast<int32_t>(t))));
}

ScreenPoint ProjectPoint(const Vec3& p) {
  if (!(p.z > 0.0f)) return {kUnprojectable, kUnprojectable};
  const long double x =
      static_cast<long double>(p.x) / p.z * kProjectionScale * kAspect + kScreenCentreX;
  const long double y = static_cast<long double>(p.y) / p.z * kProjectionScale + kScreenCentreY;
  return {TruncateToScreen(x), TruncateToScreen(y)};
}

}  // namespace qrk
