#pragma once
// The play-test's graphics stages of the -t command: sprites, graphics
// mode, pages, timer tick, mouse, backdrop, play loop, and everything given
// back in reverse order, ending with the closing empty line.

namespace qrk {

class Machine;
struct GameState;

void RunPlayTest(Machine& machine, GameState& g);

}  // namespace qrk
