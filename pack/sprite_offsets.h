#pragma once
// Where each sprite record sits in its sheet: the loader checks the
// records against these tables, and the blitters find them by them.
#include <array>
#include <cstddef>
#include <cstdint>

namespace qrk {

// Ball sprite n (1..32) at BallSpriteOffsets[n - 1].
inline constexpr std::array<uint16_t, 32> BallSpriteOffsets = {
    0,    5,    13,   26,   46,   75,   121,  188,   272,   366,  480,
    616,  788,  987,  1215, 1474, 1766, 2093, 2457,  2879,  3343, 3872,
    4448, 5073, 5749, 6478, 7262, 8130, 9058, 10048, 11102, 12222};

// Item sprite n (1..16) at ItemSpriteOffsets[n - 1].
inline constexpr std::array<uint16_t, 16> ItemSpriteOffsets = {
    0, 5, 13, 26, 46, 75, 121, 188, 272, 366, 480, 616, 788, 987, 1215, 1474};

// Panel sprite n (0..25).
inline constexpr std::array<uint16_t, 26> PanelSpriteOffsets = {
    0,    196,  392,  588,  784,  1044, 1304,  1992,  2680,  3368,  4056,  4744,  5432,
    6192, 6880, 7568, 8256, 8944, 9632, 10320, 11008, 12065, 12828, 14960, 15414, 15964};

// Glyph sprites by character code; defined for "!" to "Z", 0 elsewhere.
inline constexpr std::array<uint16_t, 256> GlyphSpriteOffsets = [] {
  std::array<uint16_t, 256> t{};
  t['!'] = 224;
  t[':'] = 112;
  t['?'] = 336;
  constexpr uint16_t digits[10] = {592, 884, 1086, 1378, 1670, 1962, 2254, 2546, 2838, 3130};
  for (int i = 0; i < 10; ++i) t['0' + i] = digits[i];
  constexpr uint16_t letters[26] = {3422, 3714, 4006, 4298, 4590, 4882, 5174,  5466, 5758,
                                    5870, 6162, 6454, 6746, 7038, 7330, 7622,  7914, 8206,
                                    8498, 8790, 9082, 9374, 9666, 9958, 10250, 10542};
  for (int i = 0; i < 26; ++i) t['A' + i] = letters[i];
  return t;
}();

// Whether the record at offset in a sheet of size bytes lies wholly within
// it: its width and height words and all its pixels.
inline bool SpriteRecordFits(const uint8_t* sheet, size_t size, uint16_t offset) {
  if (size < 4 || offset > size - 4) return false;
  const uint8_t* at = sheet + offset;
  const size_t pixels = size_t(at[0] | at[1] << 8) * size_t(at[2] | at[3] << 8);
  return pixels <= size - offset - 4;
}

}  // namespace qrk
