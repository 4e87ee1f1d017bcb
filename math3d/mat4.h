#pragma once
// 4 x 4 single-precision matrices stored row by row; points are row
// vectors, p' = (x, y, z, 1) * M, so row 3 holds the translation.
#include "math3d/vec3.h"

namespace qrk {

struct Mat4 {
  float m[16];
  float& at(int row, int col) { return m[4 * row + col]; }
  float at(int row, int col) const { return m[4 * row + col]; }
  bool operator==(const Mat4&) const = default;
};

inline constexpr Mat4 Mat4Identity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

void Mat4Translation(Mat4& M, const Vec3& v);
void Mat4RotX(Mat4& M, float angle);
void Mat4RotY(Mat4& M, float angle);
void Mat4RotZ(Mat4& M, float angle);
// A := A * B; B must not be A.
void Mat4MulBy(Mat4& A, const Mat4& B);
// out := (v, 1) * M, first three columns; out may be v.
void Mat4TransformPoint(Vec3& out, const Vec3& v, const Mat4& M);

}  // namespace qrk
