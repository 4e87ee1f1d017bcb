#pragma once
// The four sheets and the archive "sprites.csp" built from them.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/spritegen/sheet_layout.h"

namespace qrk::art {

Sheet BuildBallSheet();
Sheet BuildPanelSheet();
Sheet BuildItemSheet();
Sheet BuildGlyphSheet();

struct Archive {
  std::vector<uint8_t> bytes;
  std::string error;
};

// The preamble, then each sheet as a packed block in the order the game
// loads them: ball, panel, item, glyph.
Archive BuildSpriteArchive();

}  // namespace qrk::art
