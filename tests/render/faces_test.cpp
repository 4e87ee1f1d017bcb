#include "render/faces.h"

#include <gtest/gtest.h>

#include "math3d/mat4.h"
#include "mouse/mouse.h"
#include "playtest/play_setup.h"
#include "render/room_view.h"
#include "tests/render/render_fixture.h"

namespace qrk {
namespace {

class CellFaces : public test::RenderTest {
 protected:
  void Turn(void (*rotation)(Mat4&, float), float angle) {
    rotation(g.stepRotation, angle);
    BuildStepTransform(g);
    UpdateRoomView(g);
  }

  // Every cell's sides against the rule asked at each cell's own corners;
  // returns whether the sides came out layered.
  bool ExpectSidesAsEachCellsCorners(const char* view) {
    ComputeFaceNormals(g);
    CellFaceSides sides{};
    ClassifyCellFaces(g, sides);
    for (int z = 0; z < kRoomCells; ++z) {
      for (int y = 0; y < kRoomCells; ++y) {
        for (int x = 0; x < kRoomCells; ++x) {
          const uint16_t c0 = LatticeIndex(x, y, z), c6 = c0 + kCellDiagonal;
          uint8_t front = 0, back = 0;
          for (int a = 0; a < 3; ++a) {
            const Face low = AxisFace(a, false), high = Opposite(low);
            if (FaceTowardViewer(g, low, c0)) {
              front |= FaceBit(low);
              back |= FaceBit(high);
            } else if (FaceTowardViewer(g, high, c6)) {
              front |= FaceBit(high);
              back |= FaceBit(low);
            } else {
              back |= FaceBit(low) | FaceBit(high);
            }
          }
          const int cell = CellIndex(x, y, z);
          EXPECT_EQ(sides.front[cell], front) << view << ", cell " << x << "," << y << "," << z;
          EXPECT_EQ(sides.back[cell], back) << view << ", cell " << x << "," << y << "," << z;
        }
      }
    }
    return sides.layered;
  }
};

TEST_F(CellFaces, EveryViewGivesEachCellsOwnAnswer) {
  // Straight ahead the eye lies in the planes x = 0 and y = 0 of the
  // lattice; turned a hair, the answers on such a plane differ from cell
  // to cell.
  EXPECT_FALSE(ExpectSidesAsEachCellsCorners("start table"));
  Turn(Mat4RotY, 1e-4f);
  EXPECT_FALSE(ExpectSidesAsEachCellsCorners("start table turned a hair about y"));
  Turn(Mat4RotX, -1e-4f);
  EXPECT_FALSE(ExpectSidesAsEachCellsCorners("start table turned a hair about y and x"));
  MouseUnit mouse{};
  StartMouseUnit(mouse, machine_);
  SetUpPlay(machine_, g, mouse);
  EXPECT_TRUE(ExpectSidesAsEachCellsCorners("play start"));

  // Quarter and half turns bring other planes through the eye; small and
  // odd ones, and the room zoomed away, everything between.
  struct Step {
    void (*rotation)(Mat4&, float);
    float angle;
    float zoom;
  } const steps[] = {
      {Mat4RotY, 1.5707964f, 0}, {Mat4RotX, 1.5707964f, 0}, {Mat4RotZ, 3.1415927f, 0},
      {Mat4RotY, 1e-4f, 0},      {Mat4RotX, -0.3f, 140},    {Mat4RotZ, 0.7f, 700},
      {Mat4RotY, -1.3f, -420},   {Mat4RotX, 2.9f, -420},    {Mat4RotY, 1.5707964f, 0},
  };
  int n = 0;
  for (const Step& s : steps) {
    g.roomCentre.z += s.zoom;
    g.roomCentreNeg.z = -g.roomCentre.z;
    for (Vec3& corner : g.roomCorners) corner.z += s.zoom;
    Turn(s.rotation, s.angle);
    ExpectSidesAsEachCellsCorners(("step " + std::to_string(n++)).c_str());
  }
}

}  // namespace
}  // namespace qrk
