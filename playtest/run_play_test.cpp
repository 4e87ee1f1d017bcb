#include "playtest/run_play_test.h"

#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

// Until the play loop exists the play-test ends at once, with the closing
// empty line of a run without graphics.
void RunPlayTest(Machine& machine, GameState&) { machine.WriteLine(""); }

}  // namespace qrk
