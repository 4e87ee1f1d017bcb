/*
 * Implements vector arithmetic and the conversion between Cartesian and spherical coordinates,
 * with all angles going through the portable trigonometry functions.
 */
#include "math3d/vec3.h"

#include <cmath>
#include <numbers>

#include "math3d/trigonometry.h"

namespace qrk {

namespace {

constexpr double kPi = std::numbers::pi;

// ArcTan(x / sqrt(1 - x*x)), for -1 < x < 1.
float ArcSin(float x) {
  const float root = std::sqrt(1.0f - x * x);
  return ArcTan(x / root);
}

}  // namespace

void Vec3Set(Vec3& out, float x, float y, float z) { out = Vec3{x, y, z}; }

void Vec3Add(Vec3& out, const Vec3& a, const Vec3& b) {
  // The temporary is complete before out is assigned, which is what lets out be an operand here
  // and in the functions alike.
  out = Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}

void Vec3AddTo(Vec3& a, const Vec3& b) { Vec3Add(a, a, b); }

void Vec3Sub(Vec3& out, const Vec3& a, const Vec3& b) {
  out = Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

void Vec3SubFrom(Vec3& a, const Vec3& b) { Vec3Sub(a, a, b); }

void Vec3Scale(Vec3& out, const Vec3& v, float s) { out = Vec3{s * v.x, s * v.y, s * v.z}; }

float Vec3Length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Both vectors must have non-zero length, as their lengths form the divisor.
float Vec3CosAngle(const Vec3& a, const Vec3& b) {
  return Vec3Dot(a, b) / (Vec3Length(a) * Vec3Length(b));
}

void Vec3Cross(Vec3& out, const Vec3& a, const Vec3& b) {
  const Vec3 p = a, q = b;
  out.x = p.y * q.z - p.z * q.y;
  out.y = p.z * q.x - p.x * q.z;
  out.z = p.x * q.y - p.y * q.x;
}

void Vec3Combine(Vec3& out, const Vec3& v, const Vec3& A, const Vec3& B, const Vec3& C) {
  out.x = v.x * A.x + v.y * B.x + v.z * C.x;
  out.y = v.x * A.y + v.y * B.y + v.z * C.y;
  out.z = v.x * A.z + v.y * B.z + v.z * C.z;
}

void Vec3ToSpherical(const Vec3& v, float& yaw, float& pitch, float& radius) {
  radius = Vec3Length(v);
  if (radius == 0.0f) return;
  // Avoids dividing by zero. A vector straight up or down has z = 0 too and gets -pi/2.
  if (v.x == 0.0f) {
    yaw = static_cast<float>(v.z > 0.0f ? kPi / 2 : -kPi / 2);
  } else {
    yaw = ArcTan(v.z / v.x);
  }
  // ArcTan covers only the half plane x > 0, so the other half is turned by pi: (-1, 0, 1) gives
  // -pi/4 + pi = 3pi/4. Yaw thus runs from -pi/2 to 3pi/2.
  if (v.x < 0.0f) yaw = static_cast<float>(yaw + kPi);
  const float q = v.y / radius;
  // Rounding may bring the ratio to 1 or beyond, where ArcSin would divide by zero or take the
  // root of a negative number.
  if (q >= 1.0f) {
    pitch = static_cast<float>(kPi / 2);
  } else if (q <= -1.0f) {
    pitch = static_cast<float>(-kPi / 2);
  } else {
    pitch = ArcSin(q);
  }
}

void Vec3FromSpherical(Vec3& out, const float& yaw, const float& pitch, const float& radius) {
  const float cosPitch = Cos(pitch);
  out = Vec3{Cos(yaw) * radius * cosPitch, Sin(pitch) * radius, Sin(yaw) * radius * cosPitch};
}

}  // namespace qrk
