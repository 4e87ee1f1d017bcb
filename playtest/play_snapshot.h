#pragma once
// A snapshot of a play-test on the headless machine, taken between two
// pages: everything its future depends on, so that a run taken back to it
// goes on exactly as the run it was taken from went on. It can be restored
// into the run it came from or into any other run of the same room with the
// same options (a search restores one snapshot into many runs). Pictures
// are not part of it: the next page drawn covers the whole screen.
#include "mouse/mouse.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/mouse_tick.h"
#include "playtest/play_events.h"
#include "playtest/play_test.h"
#include "room/game_state.h"

namespace qrk {

struct PlaySnapshot {
  GameState g;
  Machine::State machine;
  HeadlessBackend::RunState backend;
  MouseUnitState mouse;
  MouseControl mouseControl;
  PlayEvents events;
  PlayLoopState loop;
  PagesDrawn pages;
};

void SaveSnapshot(const PlayTest& play, const HeadlessBackend& backend, PlaySnapshot& out);
void RestoreSnapshot(PlayTest& play, HeadlessBackend& backend, const PlaySnapshot& snapshot);

}  // namespace qrk
