#pragma once
// The room's geometry: a cube of 6 x 6 x 6 cells of 32 units, centred on
// the origin, and the numbering of its faces that directions, cell faces
// and walls share.
#include <cstdint>

namespace qrk {

inline constexpr int kRoomCells = 6;  // along each axis
inline constexpr int kCellSize = 32;
inline constexpr int kRoomHalfSize = kRoomCells * kCellSize / 2;  // the walls at -96 and +96
// The room centre's distance from the eye at the start, and when a zoom has
// run out.
inline constexpr float kStartRoomDistance = 460.0f;

// Where cell c (along one axis) begins and where its centre lies; exact in
// single precision for every 16-bit c.
constexpr float CellLow(int c) { return static_cast<float>(kCellSize * c - kRoomHalfSize); }
constexpr float CellCentre(int c) {
  return static_cast<float>(kCellSize * c - kRoomHalfSize + kCellSize / 2);
}

// Face d lies on axis d / 2 (0 = x, 1 = y, 2 = z), on its low side when d is
// even. The same numbers are the push directions (bit d of pushSet and of
// bounceFaces) and the walls (wall 0 at x = -96, wall 5 at z = +96), and
// they index the game's per-face tables.
enum Face : uint8_t { kMinusX, kPlusX, kMinusY, kPlusY, kMinusZ, kPlusZ };
inline constexpr int kFaceCount = 6;
inline constexpr Face kFaces[kFaceCount] = {kMinusX, kPlusX, kMinusY, kPlusY, kMinusZ, kPlusZ};

constexpr int FaceAxis(Face f) { return f / 2; }
constexpr bool IsPlusFace(Face f) { return f & 1; }
constexpr Face Opposite(Face f) { return static_cast<Face>(f ^ 1); }
constexpr Face AxisFace(int axis, bool plus) {
  return static_cast<Face>(2 * axis + (plus ? 1 : 0));
}
constexpr uint8_t FaceBit(Face f) { return static_cast<uint8_t>(1 << f); }

}  // namespace qrk
