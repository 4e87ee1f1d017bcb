#pragma once
// The play-test's graphics stages of the -t command: sprites, graphics
// mode, pages, timer tick, mouse, backdrop, play loop, and everything given
// back in reverse order, ending with the closing empty line.

#include "playtest/play_observer.h"

namespace qrk {

class Machine;
struct GameState;

// What ended the play-test; observer, if given, follows it as it runs.
PlayEnd RunPlayTest(Machine& machine, GameState& g, PlayObserver* observer = nullptr);

}  // namespace qrk
