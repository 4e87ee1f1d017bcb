/*
 * Supplies the emblem as a plain 39 x 27 block of colour 50.
 */
#include "tools/spritegen/art.h"

namespace qrk::art {
Canvas DrawEmblem() { return Canvas(39, 27, 50); }
}  // namespace qrk::art
