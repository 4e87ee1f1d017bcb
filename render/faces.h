#pragma once
// The walls' outward normals and shades, and the test of which side of a
// wall-parallel plane the eye is on. Faces and walls are numbered as Face;
// all cells share the walls' orientations.
#include <cstdint>

#include "math3d/vec3.h"
#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

// In view space; it never turns with the room.
inline constexpr Vec3 LightDir = {-4.0f, 2.0f, 2.0f};

// The lattice point that wall f passes through: corner 0 for the minus
// walls, corner 6 for the plus walls.
constexpr uint16_t WallReferencePoint(Face face) { return IsPlusFace(face) ? 342 : 0; }

// faceNormals[f] from roomCorners: outward, of length 192 squared.
void ComputeFaceNormals(GameState& g);
// faceShade[f] = max(0, -trunc(cos(normal, LightDir) * 8)).
void ComputeFaceShades(GameState& g);

// True when the eye lies on the outer side of the plane of face f through
// lattice[n]: a front wall, or a cell face turned toward the eye.
bool FaceTowardViewer(const GameState& g, uint8_t face, uint16_t n);
// The plane's constant: dot(faceNormals[f], q) + this is positive for q on
// the outer side.
float FacePlaneConstant(const GameState& g, uint8_t face, uint16_t n);

}  // namespace qrk
