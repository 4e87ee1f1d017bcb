#pragma once
// PNG pictures of pages: 8-bit indexed, with the 256 DAC entries as the
// palette (levels 0..63 scaled to 0..255), so every pixel keeps its palette
// index in the file and a picture can be compared index for index.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video_adapter.h"

namespace qrk {

using DacTable = std::array<uint8_t, 768>;  // red, green, blue per entry, 0..63

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;                  // palette indices, row by row
  std::vector<std::array<uint8_t, 3>> palette;  // as stored, 0..255
};

// The PNG file's bytes for width x height indices, compressed by our own
// encoder (png_encode.cpp, row_deflate.cpp), the same in every build;
// empty for a picture of no pixels or too large for one image data chunk.
std::vector<uint8_t> EncodeIndexedPng(const uint8_t* pixels, int width, int height,
                                      const DacTable& dac);

// Writes the picture to path as every file for the user is written
// (WriteFileBeside); on failure returns false with a message, and no file,
// not even a part of one, is left behind.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const DacTable& dac, std::string& error);
// A 320 x 200 page.
bool WritePagePng(const std::string& path, const uint8_t* page, const DacTable& dac,
                  std::string& error);

// Reads an indexed PNG; anything else, or a damaged file, returns false with
// a message. Native builds only, through libpng (png_read.cpp, the library
// qrk_png_read), for the tests.
bool ReadIndexedPng(const std::string& path, IndexedImage& image, std::string& error);

}  // namespace qrk
