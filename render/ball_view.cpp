/*
 * Turns the room axes by the current step, places the ball along them from the room's centre, and
 * derives its screen position, its radius and whether it can still be seen.
 */
#include "render/ball_view.h"

#include "math3d/extended.h"
#include "math3d/mat4.h"
#include "render/projection.h"
#include "sim/cell_codes.h"

namespace qrk {

void UpdateBallView(GameState& g) {
  if (g.ballInRoom) {
    Mat4TransformPoint(g.roomAxisX, g.roomAxisX, g.stepRotation);
    Mat4TransformPoint(g.roomAxisY, g.roomAxisY, g.stepRotation);
    Mat4TransformPoint(g.roomAxisZ, g.roomAxisZ, g.stepRotation);
  }
  Vec3Combine(g.ballView, g.ballPos, g.roomAxisX, g.roomAxisY, g.roomAxisZ);
  Vec3AddTo(g.ballView, g.roomCentre);

  const ScreenPoint s = ProjectPoint(g.ballView);
  g.ballScreenX = s.x;
  g.ballScreenY = s.y;
  // A ball of radius 10 at depth 480 gets 10 * 240 / 480 = 5 pixels.
  const int radiusTimesScale = g.ballRadius * 240;
  g.ballScreenRadius =
      g.ballView.z > 0.0f ? static_cast<float>(Extended(radiusTimesScale) / g.ballView.z) : 0.0f;

  // Updated after the axes were turned, so a ball that has left stops their turning from the next
  // call on.
  g.ballInRoom = InRoom(g.ballCell.x, g.ballCell.y, g.ballCell.z);

  const Extended margin = Extended(2) * g.ballScreenRadius;
  if (g.ballRadius + 240 > g.ballView.z || g.ballScreenX < -margin ||
      g.ballScreenX > margin + 320 || g.ballScreenY < -margin || g.ballScreenY > margin + 200) {
    // Only ever set here; SetUpPlay clears it.
    g.ballOutOfView = 1;
  }
}

}  // namespace qrk
