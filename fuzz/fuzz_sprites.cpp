// The sprite loader on arbitrary archives, then every sprite the program
// can name drawn from what it loaded: neither may read or write outside
// its areas.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "display/sprite_offsets.h"
#include "display/sprites.h"
#include "pack/sprite_archive.h"

namespace {

void DrawAll(qrk::DisplayUnit& unit, const qrk::AlignedBlock& sheet,
             const std::span<const uint16_t> offsets, bool clipped) {
  int16_t x = -20;
  for (const uint16_t offset : offsets) {
    const qrk::SpriteRecord s = qrk::ReadSpriteRecord(sheet, offset);
    if (clipped)
      qrk::BlitSpriteClipped(unit, x, static_cast<int16_t>(190 - x), s.pixels, s.width, s.height);
    else
      qrk::BlitSpriteTinted(unit, x, 3, s.pixels, s.width, s.height, 0x10);
    x = static_cast<int16_t>(x + 37);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("sprites.csp", 0);
  if (fd < 0) return 0;
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  qrk::SpriteBanks banks;
  if (!qrk::TryLoadSprites(banks, path.c_str()).ok()) return 0;
  static std::vector<uint8_t> page(qrk::kPageBytes);
  qrk::DisplayUnit unit{};
  unit.drawTarget = page.data();
  DrawAll(unit, banks.ballSheet, qrk::BallSpriteOffsets, true);
  DrawAll(unit, banks.panelSheet, qrk::PanelSpriteOffsets, false);
  DrawAll(unit, banks.itemSheet, qrk::ItemSpriteOffsets, false);
  DrawAll(unit, banks.glyphSheet, qrk::GlyphSpriteOffsets, false);
  qrk::FreeSpriteBanks(banks);
  return 0;
}
