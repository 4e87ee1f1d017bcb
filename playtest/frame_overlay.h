#pragma once
// What a play-test's session draws over the game's frame for the designer
// (the debugger's line and the ball's path, the end of a play-test): drawn
// into a copy of the page that the device shows, never into the run's own
// pictures, shots or state.
#include <optional>
#include <string>
#include <vector>

#include "math3d/vec3.h"
#include "platform/video_adapter.h"
#include "room/game_state.h"

namespace qrk {

// Lines of text on a dark band across the top of the page.
void DrawTopLines(VideoAdapter& page, const std::vector<std::string>& lines);

// The ball's way, as room positions, seen through the room's projection in
// g: where it came from, where it is going, and the block it will hit
// next, if any.
struct BallPath {
  std::vector<Vec3> behind;
  std::vector<Vec3> ahead;
  std::optional<CellCoord> nextHit;
};
void DrawBallPath(VideoAdapter& page, const GameState& g, const BallPath& path);

}  // namespace qrk
