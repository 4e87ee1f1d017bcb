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
inline bool FaceTowardViewer(const GameState& g, uint8_t face, uint16_t n) {
  return Vec3Dot(g.faceNormals[face], g.lattice[n]) < 0.0f;
}
// The faces of each cell turned toward the eye (bit f of front[cell]) and
// away from it (bit f of back[cell]), as the painter's traversal sees them:
// a minus face is tested at the cell's minimum corner; a plus face is a
// back face without a test when the minus face of its axis is in front,
// else it is tested at the cell's maximum corner. Both faces of an axis can
// be back faces (the eye between their planes), never both front faces.
//
// layered: every lattice plane gave one answer at all its points, and along
// each axis the minus faces in front come after the plus faces in front,
// cell by cell. The sides then differ only from one layer of cells to the
// next, and the traversal, from whichever cell it starts, enters every cell
// (found for each of the 28 ways an axis can be so layered, from each of
// the 216 cells).
struct CellFaceSides {
  CellGrid front;
  CellGrid back;
  bool layered;
};
void ClassifyCellFaces(const GameState& g, CellFaceSides& sides);

// The plane's constant: dot(faceNormals[f], q) + this is positive for q on
// the outer side.
float FacePlaneConstant(const GameState& g, uint8_t face, uint16_t n);

}  // namespace qrk
