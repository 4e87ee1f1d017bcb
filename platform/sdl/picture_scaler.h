#pragma once
// The 320 x 200 picture scaled nearest-neighbour into a 32-bit pixel
// buffer (the window's surface), each target pixel showing the screen
// pixel under its centre: the same mapping as the pointer's
// (WindowToScreen), so a click lands on the pixel it is seen on.
// Pure, so that it is tested without a display.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_input.h"

namespace qrk::sdl {

// Rows first to last of a picture, both included; empty when last < first.
struct RowSpan {
  int first, last;
  bool Empty() const { return last < first; }
  bool operator==(const RowSpan&) const = default;
};

// The rows in which two pictures differ; all of them when seen through
// different colours.
RowSpan ChangedRows(const std::array<uint8_t, 768>& dacA, const uint8_t* pageA,
                    const std::array<uint8_t, 768>& dacB, const uint8_t* pageB);

class PictureScaler {
 public:
  // Writes the target pixels of fit (a rectangle of the target) that show
  // the screen rows in rows, from page through colours (one 32-bit pixel
  // per palette index), and returns the target rows it wrote. Nothing
  // outside fit is touched. pitch is in pixels.
  RowSpan Scale(const uint8_t* page, const std::array<uint32_t, 256>& colours, Rect fit,
                RowSpan rows, uint32_t* target, int pitch);

 private:
  std::vector<int> columns_;  // the screen column of each target column
  int columnsWidth_ = -1;     // the fit width columns_ was made for
};

}  // namespace qrk::sdl
