#include "tools/spritegen/art.h"

namespace qrk::art {
Canvas DrawEmblem() { return Canvas(39, 27, 50); }
Canvas DrawDecoration(int number) {
  const SpriteSize s = kPanelSpriteSizes[number];
  return Canvas(s.width, s.height, 120);
}
Canvas DrawSpare(int number) {
  const SpriteSize s = kPanelSpriteSizes[number];
  return Canvas(s.width, s.height, 200);
}
}  // namespace qrk::art
