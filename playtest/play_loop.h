#pragma once
// The foreground of a play-test: frames until the room is cleared or Esc
// is pressed, or a scripted run ends (see PlayEnd). Each frame reads the
// keys, turns the room by the largest pending rotation, runs one simulation
// step for every hundredth of a second the clock has moved on, and composes
// and shows the picture. The loop runs a page at a time, so that it can be
// stopped between any two pages and taken up again.
#include <cstdint>
#include <optional>

#include "platform/keyboard_buffer.h"
#include "platform/machine.h"
#include "playtest/play_test.h"

namespace qrk {

// The time of day in hundredths of a second, 0 to 8640000 - 1.
int32_t ReadClock(Machine& machine);

// Waits for the mouse buttons to come up and forgets their presses and
// releases, then throws away every waiting key: the key or click that
// ended a pause does nothing else. Called while still paused. False when
// the buttons are held and no input is to come that could raise them.
bool FlushInput(PlayTest& play);

// The frame's rotation: the axis with the largest pending magnitude turns
// (ties to x, then y, then z) and its pending value is taken; the others
// wait for later frames.
void ApplyPendingRotation(GameState& g);

// A special key read in a frame: a rotation key adds to its pending
// rotation and shows its arrow, Ins adds a half turn about y; any other
// scan code does nothing.
void HandleSpecialKey(GameState& g, ScanCode scan);
// Whether HandleSpecialKey turns the room for that scan code.
bool TurnsTheRoom(ScanCode scan);

// The loop's set-up before its first frame, the backend told that play
// begins.
void StartPlayLoop(PlayTest& play);
// The loop up to the next page shown: one frame, or one page of a pause
// (the frame that paused goes on once the pause has ended, and shows its
// own page). Returns what ended the play-test, once it has ended; the
// observer, if any, has then been told every event up to its end.
std::optional<PlayEnd> PlayFrame(PlayTest& play);

}  // namespace qrk
