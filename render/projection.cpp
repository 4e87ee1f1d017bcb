#include "render/projection.h"

#include <cmath>
#include <cstdint>

namespace qrk {

namespace {

// The extended-precision result lies within this fraction of
// |along / depth| * scale + |centre| of the double estimate: a few roundings
// to 53 bits on either side, with a wide margin.
constexpr double kEstimateError = 0x1p-48;

// trunc(value) to 32 bits, then its low 16 bits; kUnprojectable for a value
// outside the 32-bit range or not a number.
int16_t TruncateToScreen(Extended value) {
  const std::optional<int32_t> t = TruncateToInt32(value);
  if (!t) return kUnprojectable;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(*t)));
}

}  // namespace

int16_t ProjectCoordinate(float along, float depth, float fartherBy, bool horizontal,
                          int16_t centre) {
  // Truncation is monotonic, so when both ends of the estimate's error
  // interval truncate alike, so does the exact value; only a coordinate
  // within a hair of a whole number takes the extended-precision way.
  const double ratio = static_cast<double>(along) / (static_cast<double>(depth) + fartherBy);
  const double scale = horizontal ? 288.0 : 240.0;  // 240 * 1.2
  const double estimate = ratio * scale + centre;
  const double error = (std::fabs(ratio) * scale + std::fabs(centre)) * kEstimateError;
  const double low = estimate - error, high = estimate + error;
  if (low > -2147483649.0 && high < 2147483648.0) {
    const int64_t lowTruncated = static_cast<int64_t>(low);
    if (lowTruncated == static_cast<int64_t>(high)) {
      return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(lowTruncated)));
    }
  }
  Extended v = Extended(along) / (Extended(depth) + fartherBy) * kProjectionScale;
  if (horizontal) v = v * kAspect;
  return TruncateToScreen(v + centre);
}

ScreenPoint ProjectPoint(const Vec3& p) {
  if (!(p.z > 0.0f)) return {kUnprojectable, kUnprojectable};
  return {ProjectCoordinate(p.x, p.z, 0, true, kScreenCentreX),
          ProjectCoordinate(p.y, p.z, 0, false, kScreenCentreY)};
}

}  // namespace qrk
