#pragma once
// The sprite archive "sprites.csp": a 61-byte preamble, then one packed
// block per sheet.
#include <cstdint>

#include "pack/aligned_block.h"
#include "platform/dos_file.h"

namespace qrk {

class Machine;

inline constexpr uint16_t kBallSheetSize = 13442;
inline constexpr uint16_t kPanelSheetSize = 16514;
inline constexpr uint16_t kItemSheetSize = 1766;
inline constexpr uint16_t kGlyphSheetSize = 10834;
inline constexpr int kSpritePreambleSize = 61;

struct SpriteBanks {
  AlignedBlock ballSheet;
  AlignedBlock panelSheet;
  AlignedBlock itemSheet;
  AlignedBlock glyphSheet;
};

// Fills the four banks from the archive; a missing, short or damaged
// archive ends the program with the run time's I/O error report.
void LoadSprites(Machine& machine, SpriteBanks& banks, const char* path = "sprites.csp");
// The same, reporting the failure instead: a block larger than its bank or
// a sprite record that does not fit its sheet is a disk read error.
IoStatus TryLoadSprites(SpriteBanks& banks, const char* path);
// Gives the banks back, the last loaded first.
void FreeSpriteBanks(SpriteBanks& banks);

}  // namespace qrk
