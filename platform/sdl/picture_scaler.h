#pragma once
// The 320 x 200 picture scaled into a 32-bit pixel buffer (the window's
// surface). Every screen pixel takes the same share of the window: a
// target pixel that lies on one screen pixel shows it, one that straddles
// two shows them mixed by how much of it each covers, so that at a size
// that is no whole multiple (200 rows to 960) no row is drawn a window
// row taller than the next and a point stays a point. The screen pixel
// that covers most of a target pixel is the one under its centre, where
// the pointer finds it (WindowToScreen). Smaller than the screen, each
// target pixel shows the screen pixel under its centre. Pure, so that it
// is tested without a display.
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
  // per palette index, 8 bits a channel), and returns the target rows it
  // wrote. Nothing outside fit is touched. pitch is in pixels.
  RowSpan Scale(const uint8_t* page, const std::array<uint32_t, 256>& colours, Rect fit,
                RowSpan rows, uint32_t* target, int pitch);

  // What a target pixel shows of a line of screen pixels: first, in
  // weight 256ths, and first + 1 in the rest.
  struct Tap {
    int first;
    int weight;
    bool operator==(const Tap&) const = default;
  };
  // The taps of n target pixels across size screen pixels.
  static std::vector<Tap> Taps(int n, int size);

 private:
  std::vector<Tap> columns_, rows_;
  Size madeFor_{-1, -1};        // the fit size the taps were made for
  std::vector<uint32_t> line_;  // a screen row scaled across
};

}  // namespace qrk::sdl
