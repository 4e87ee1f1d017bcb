#pragma once
// One complete frame in the draw page: backdrop, scene, panel, labels,
// room name, clock, and "PAUSED" or the mouse cursor. The caller presents it.
#include "display/vga.h"
#include "mouse/mouse.h"
#include "pack/aligned_block.h"
#include "pack/sprite_archive.h"
#include "room/game_state.h"

namespace qrk {

// What a frame is drawn with; all of it lives for the whole play-test.
struct FrameResources {
  DisplayUnit& unit;
  const SpriteBanks& banks;
  MouseUnit& mouse;
  const AlignedBlock& backdropPage;
  AlignedBlock& drawPage;
};

// Makes drawPage the draw target and builds the frame in it.
void ComposeFrame(GameState& g, const FrameResources& frame);

}  // namespace qrk
