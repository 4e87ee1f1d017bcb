#pragma once
// The play-test's graphics stages of the -t command: sprites, graphics
// mode, pages, timer tick, mouse, backdrop, play loop, and everything given
// back in reverse order, ending with the closing empty line.
#include "pack/aligned_block.h"
#include "pack/sprite_archive.h"

namespace qrk {

class Machine;
struct GameState;

// The memory a play-test holds from the sprites' loading to its end.
struct PlayMemory {
  SpriteBanks banks;
  AlignedBlock drawPage;
  AlignedBlock backdropPage;
};

// The pages, then the sprite banks, the last loaded first.
void ReleasePlayMemory(PlayMemory& memory);

void RunPlayTest(Machine& machine, GameState& g);

}  // namespace qrk
