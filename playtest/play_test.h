#pragma once
// What the play loop and the timer tick share while a room is played: the
// machine, the state, the mouse and what a frame is drawn with.
#include "mouse/mouse.h"
#include "platform/machine.h"
#include "playtest/mouse_tick.h"
#include "playtest/play_events.h"
#include "render/compose_frame.h"
#include "room/game_state.h"

namespace qrk {

struct PlayTest {
  Machine& machine;
  GameState& g;
  MouseUnit& mouse;
  FrameResources frame;
  MouseControl mouseControl{};
  // The tick's routine before InstallTickHandler, called after ours.
  TickVector previousTickHandler{};
  PlayEvents events{};
};

}  // namespace qrk
