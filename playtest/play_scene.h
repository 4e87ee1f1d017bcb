#pragma once
// What a play-test's frames are drawn with, and the one sequence that
// readies them: the draw page and the mouse unit, the stars, then the play
// set-up and the first frame's view. qroomkit -t runs its own frames from
// there; the render tool, the sprite fuzzer and the benchmarks compose the
// first frame without a window.
#include <cstdint>
#include <span>

#include "display/vga.h"
#include "mouse/mouse.h"
#include "pack/aligned_block.h"
#include "pack/sprite_archive.h"
#include "platform/machine.h"
#include "render/compose_frame.h"
#include "room/game_state.h"

namespace qrk {

// The memory a play-test holds from the sprites' loading to its end.
struct PlayMemory {
  SpriteBanks banks;
  AlignedBlock drawPage;
  AlignedBlock backdropPage;
};

// The pages, then the sprite banks, the last loaded first.
void ReleasePlayMemory(PlayMemory& memory);

struct PlayScene {
  DisplayUnit unit{};
  MouseUnit mouse{};
  PlayMemory memory;
  FrameResources Frame() {
    return {unit, memory.banks, mouse, memory.backdropPage, memory.drawPage};
  }
};

// The draw page allocated and made the draw target, and the mouse unit
// started; the display unit is started already.
void ReadyDrawPage(Machine& machine, PlayScene& scene);
// The stars, drawn with the machine's random generator as it is seeded,
// and the play time set to 0.
void ReadyBackdrop(PlayScene& scene, GameState& g);

// The whole sequence without a window and without a mouse, on the sprite
// banks loaded into scene: the stars of seed, the play loop's set-up and
// the view of its first frame, in which no key has been read and no time
// has passed.
void ReadyFirstFrame(Machine& machine, GameState& g, PlayScene& scene, uint64_t seed);
// The views of the frames that follow, one special key read in each and no
// time passing: the room as the play-test shows it in the frame that reads
// the last of the keys.
void ReadyFramesAfter(GameState& g, std::span<const ScanCode> keys);
// The frame composed in the draw page.
void ComposeScene(GameState& g, PlayScene& scene);

}  // namespace qrk
