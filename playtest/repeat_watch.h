#pragma once
// A spent script's run whose game has begun to repeat itself: the same
// ball, pushes and cells at the end of two frames, with no effect timer
// counting and no cell that time alone changes. The ball then steps through
// the same states for ever (its steps read nothing that the ticks change),
// so no later frame can change how the run ends.
#include <array>
#include <cstdint>

#include "room/game_state.h"

namespace qrk {

// What a ball step reads and writes, byte for byte (so that -0 and 0 stay
// apart). Fields only a tick or drawing changes are not in it: under the
// watch's conditions no step reads them.
using StepState = std::array<uint8_t, 727>;

// Two states kept from earlier frames' ends. One is taken again every 16
// frames, which finds a short cycle (a ball pressed against a wall) within
// 16 frames of its start. The other is taken again at every power of two of
// frames since it was last taken (Brent's cycle finding), which finds a
// cycle of any length within about twice the frames played before it ends.
// The watch lives in the play loop's state, and so in snapshots.
struct RepeatWatch {
  bool armed = false;
  int32_t power = 1;
  int32_t length = 0;
  int32_t sinceRecent = 0;
  StepState kept{};
  StepState recent{};
};

// Called at the end of each frame while the script is spent; true once the
// game repeats. Anything that breaks the conditions starts the watch anew.
bool GameRepeats(RepeatWatch& watch, const GameState& g);

// Forgets what was seen (the script is not spent, the game is paused).
inline void Disarm(RepeatWatch& watch) { watch.armed = false; }

}  // namespace qrk
