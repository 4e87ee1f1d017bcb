#pragma once
// Small synthetic sprite sheets for the tests: records written at the
// offsets the offset tables name.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pack/aligned_block.h"
#include "pack/sprite_archive.h"
#include "pack/sprite_offsets.h"

namespace qrk::test {

inline void PutRecord(AlignedBlock& sheet, size_t offset, uint16_t width, uint16_t height,
                      const std::vector<uint8_t>& pixels) {
  ASSERT_EQ(pixels.size(), size_t{width} * height);
  ASSERT_LE(offset + 4 + pixels.size(), sheet.size());
  uint8_t* at = sheet.data() + offset;
  at[0] = width & 0xFF;
  at[1] = width >> 8;
  at[2] = height & 0xFF;
  at[3] = height >> 8;
  std::copy(pixels.begin(), pixels.end(), at + 4);
}

// A width x height record of one colour.
inline void PutSolid(AlignedBlock& sheet, size_t offset, uint16_t width, uint16_t height,
                     uint8_t colour) {
  PutRecord(sheet, offset, width, height, std::vector<uint8_t>(size_t{width} * height, colour));
}

// All four banks allocated at their sizes, holding nothing but zeros.
inline SpriteBanks EmptyBanks() {
  SpriteBanks banks;
  AllocAligned(banks.ballSheet, kBallSheetSize);
  AllocAligned(banks.panelSheet, kPanelSheetSize);
  AllocAligned(banks.itemSheet, kItemSheetSize);
  AllocAligned(banks.glyphSheet, kGlyphSheetSize);
  return banks;
}

}  // namespace qrk::test
