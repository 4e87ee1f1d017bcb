#pragma once
// The star backdrop, drawn once into its own page before play.
#include "display/vga.h"
#include "pack/aligned_block.h"
#include "pack/sprite_archive.h"

namespace qrk {

// Allocates backdropPage (65535 bytes), draws the stars and decorations
// with the machine's random generator, then makes drawPage the draw target.
void BuildBackdrop(DisplayUnit& unit, const SpriteBanks& banks, AlignedBlock& backdropPage,
                   uint8_t* drawPage);

}  // namespace qrk
