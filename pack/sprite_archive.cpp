/*
 * Loads the sprite sheets from one archive into their banks and frees them again. After skipping
 * the preamble, TryLoadSprites walks kSheets, and for each entry allocates the bank, unpacks the
 * next block into it and checks its sprite records. The first failure ends the walk; LoadSprites
 * hands the outcome to CheckIo.
 */
#include "pack/sprite_archive.h"

#include <span>
#include <string>

#include "pack/packed_block.h"
#include "pack/sprite_offsets.h"
#include "platform/dos_file.h"
#include "platform/run_time_error.h"

namespace qrk {

namespace {

struct Sheet {
  // A pointer to member, so one constant table can serve whichever SpriteBanks the caller passes.
  AlignedBlock SpriteBanks::*bank;
  uint16_t size;
  std::span<const uint16_t> offsets;
  int firstNumber;  // what the table's first entry is called
  const char* name;
};

// In archive order.
const Sheet kSheets[] = {
    {&SpriteBanks::ballSheet, kBallSheetSize, BallSpriteOffsets, 1, "ball"},
    {&SpriteBanks::panelSheet, kPanelSheetSize, PanelSpriteOffsets, 0, "panel"},
    {&SpriteBanks::itemSheet, kItemSheetSize, ItemSpriteOffsets, 1, "item"},
    {&SpriteBanks::glyphSheet, kGlyphSheetSize, GlyphSpriteOffsets, 0, "glyph"},
};

// Every sprite the program can draw must lie within its sheet, or drawing
// it would read past the bank.
IoStatus CheckRecords(const Sheet& sheet, const AlignedBlock& bank) {
  for (size_t i = 0; i < sheet.offsets.size(); ++i) {
    if (SpriteRecordFits(bank.data(), bank.size(), sheet.offsets[i])) continue;
    return IoStatus{kDiskReadError, "sprite " + std::to_string(sheet.firstNumber + i) +
                                        " (at byte " + std::to_string(sheet.offsets[i]) +
                                        ") does not fit"};
  }
  return {};
}

}  // namespace

IoStatus TryLoadSprites(SpriteBanks& banks, const char* path) {
  DosFile file;
  if (IoStatus s = file.Open(path, DosFile::Mode::kRead); !s.ok()) return s;
  if (IoStatus s = file.Seek(kSpritePreambleSize); !s.ok()) return s;
  // There is no seek between blocks, so the table's order must match the file's. A failure midway
  // leaves the earlier banks filled.
  for (const Sheet& sheet : kSheets) {
    AlignedBlock& bank = banks.*sheet.bank;
    AllocAligned(bank, sheet.size);
    PackedHeader header;
    IoStatus s = TryReadPackedBlock(file, bank.data(), bank.size(), header);
    if (s.ok()) s = CheckRecords(sheet, bank);
    if (!s.ok()) {
      // Gives, for example, "ball sheet: sprite 3 (at byte 13) does not fit".
      s.detail = std::string(sheet.name) + " sheet: " + s.detail;
      return s;
    }
  }
  return file.Close();
}

void LoadSprites(Machine& machine, SpriteBanks& banks, const char* path) {
  CheckIo(machine, TryLoadSprites(banks, path), path);
}

void FreeSpriteBanks(SpriteBanks& banks) {
  FreeAligned(banks.glyphSheet);
  FreeAligned(banks.itemSheet);
  FreeAligned(banks.panelSheet);
  FreeAligned(banks.ballSheet);
}

}  // namespace qrk
