#pragma once
// What the play loop and the timer tick share while a room is played: the
// machine, the state, the mouse, what a frame is drawn with, and the loop's
// own state from one page to the next.
#include <array>
#include <cstdint>

#include "math3d/vec3.h"
#include "mouse/mouse.h"
#include "platform/machine.h"
#include "playtest/mouse_tick.h"
#include "playtest/play_events.h"
#include "playtest/repeat_watch.h"
#include "render/compose_frame.h"
#include "room/game_state.h"

namespace qrk {

// The play loop between two pages (see PlayFrame).
struct PlayLoopState {
  int32_t lastClock = 0;
  // The corners that the lattice and the screen points were built from,
  // and those that the walls' normals were last computed from (none before
  // the first page).
  std::array<Vec3, 8> viewCorners{};
  std::array<Vec3, 8> sceneCorners{};
  // A pause in progress; the frame's keys have been read up to the one
  // that began it.
  bool inPause = false;
  uint8_t lastKey = 0;             // the last key read in the frame so far
  int16_t pauseX = 0, pauseY = 0;  // the pointer when the pause began
  RepeatWatch repeat;              // while the script is spent
};

// Which pages were drawn. A page nobody sees is not drawn (see
// Backend::PictureWanted); the state then differs from that of drawing it
// only in the drawing's work fields, which the next page drawn rebuilds,
// and in the item fields, which only a page showing an item rewrites.
struct PagesDrawn {
  int64_t shown = 0;
  int64_t lastDrawn = 0;
  int64_t lastWithItem = 0;    // the last page whose scene holds an item
  bool lastItemPlaced = true;  // the item fields as that page's drawing leaves them
  // The state and the last picture are as if every page had been drawn.
  bool Complete() const { return lastDrawn == shown && lastItemPlaced; }
};

struct PlayTest {
  Machine& machine;
  GameState& g;
  MouseUnit& mouse;
  FrameResources frame;
  MouseControl mouseControl{};
  // The tick's routine before InstallTickHandler, called after ours.
  TickVector previousTickHandler{};
  PlayEvents events{};
  PlayLoopState loop{};
  PagesDrawn pages{};
};

}  // namespace qrk
