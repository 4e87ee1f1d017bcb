#pragma once
// The play-test's work paced by the timer tick rather than by the frames:
// the mouse control, the effects, the moving blocks and the panel figure.
#include "playtest/play_test.h"

namespace qrk {

// The routine on the tick, with the PlayTest as its context.
void TickHandler(void* playTest);
// Keeps the tick's current routine and puts TickHandler in its place.
void InstallTickHandler(PlayTest& play);
// Gives the tick back to the routine it had before.
void RemoveTickHandler(PlayTest& play);

}  // namespace qrk
