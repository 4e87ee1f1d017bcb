/*
 * Builds translation and axis rotation matrices and applies them to row vectors, so a product A *
 * B acts as A first and then B.
 */
#include "math3d/mat4.h"

#include "math3d/trigonometry.h"

namespace qrk {

void Mat4Translation(Mat4& M, const Vec3& v) {
  M = Mat4Identity;
  M.at(3, 0) = v.x;
  M.at(3, 1) = v.y;
  M.at(3, 2) = v.z;
}

namespace {

// The three rotation builders put cos and sin at the four places where the
// two turned axes a and b meet.
void SetRotation(Mat4& M, float angle, int a, int b) {
  // Row a becomes (c, s) on axes a and b, so a positive angle turns a toward b: a quarter turn
  // about z takes +x to +y.
  const float c = Cos(angle);
  const float s = Sin(angle);
  M = Mat4Identity;
  M.at(a, a) = c;
  M.at(a, b) = s;
  M.at(b, a) = -s;
  M.at(b, b) = c;
}

}  // namespace

void Mat4RotX(Mat4& M, float angle) { SetRotation(M, angle, 1, 2); }

void Mat4RotY(Mat4& M, float angle) { SetRotation(M, angle, 0, 2); }

void Mat4RotZ(Mat4& M, float angle) { SetRotation(M, angle, 0, 1); }

void Mat4MulBy(Mat4& A, const Mat4& B) {
  for (int i = 0; i < 4; ++i) {
    // Each new entry needs the whole old row of A, so the row is finished in t before it is
    // stored.
    float t[4];
    for (int j = 0; j < 4; ++j) {
      t[j] = A.at(i, 0) * B.at(0, j) + A.at(i, 1) * B.at(1, j) + A.at(i, 2) * B.at(2, j) +
             A.at(i, 3) * B.at(3, j);
    }
    for (int j = 0; j < 4; ++j) A.at(i, j) = t[j];
  }
}

void Mat4TransformPoint(Vec3& out, const Vec3& v, const Mat4& M) {
  // Copied because out may be v, whose x would otherwise be overwritten before y and z are
  // computed.
  const Vec3 p = v;
  out.x = p.x * M.at(0, 0) + p.y * M.at(1, 0) + p.z * M.at(2, 0) + M.at(3, 0);
  out.y = p.x * M.at(0, 1) + p.y * M.at(1, 1) + p.z * M.at(2, 1) + M.at(3, 1);
  out.z = p.x * M.at(0, 2) + p.y * M.at(1, 2) + p.z * M.at(2, 2) + M.at(3, 2);
}

}  // namespace qrk
