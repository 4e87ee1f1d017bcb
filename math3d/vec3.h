#pragma once
// Single-precision vectors. Output first; plain + - * / run in single
// precision, sine, cosine and arctangent are those of trigonometry.h, and
// every stored result is a single-precision float.
namespace qrk {

struct Vec3 {
  float x, y, z;
  bool operator==(const Vec3&) const = default;
};

void Vec3Set(Vec3& out, float x, float y, float z);
void Vec3Add(Vec3& out, const Vec3& a, const Vec3& b);  // out may be a or b
void Vec3AddTo(Vec3& a, const Vec3& b);
void Vec3Sub(Vec3& out, const Vec3& a, const Vec3& b);  // out may be a or b
void Vec3SubFrom(Vec3& a, const Vec3& b);
void Vec3Scale(Vec3& out, const Vec3& v, float s);  // out may be v
float Vec3Length(const Vec3& v);
inline float Vec3Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Vec3CosAngle(const Vec3& a, const Vec3& b);
void Vec3Cross(Vec3& out, const Vec3& a, const Vec3& b);  // out may be a or b
// out := v.x*A + v.y*B + v.z*C; out must not be v.
void Vec3Combine(Vec3& out, const Vec3& v, const Vec3& A, const Vec3& B, const Vec3& C);
// yaw in the x-z plane from +x toward +z, pitch toward +y. A zero vector
// sets radius 0 and leaves yaw and pitch as they were.
void Vec3ToSpherical(const Vec3& v, float& yaw, float& pitch, float& radius);
void Vec3FromSpherical(Vec3& out, const float& yaw, const float& pitch, const float& radius);

}  // namespace qrk
