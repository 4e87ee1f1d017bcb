/*
 * Scales a 320 by 200 page of colour indices into a window buffer and holds the result against
 * WindowToScreen, the mapping for the pointer, so picture and pointer must agree on every pixel.
 * For partial updates, ChangedRows finds the band of screen rows that differ, and Scale writes
 * just the window rows that show a given band.
 */
#include "platform/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/video_adapter.h"

namespace qrk::sdl {
namespace {

// The picture's colours all have 0xFF in the top byte, so this value can only mean that a pixel
// was not written.
constexpr uint32_t kUntouched = 0xDEADBEEF;

// A page whose every pixel is told apart by its colour: index (x + 3y) mod
// 256, each index its own colour.
struct Picture {
  std::vector<uint8_t> page = std::vector<uint8_t>(kPageBytes);
  std::array<uint32_t, 256> colours{};
  Picture() {
    for (int i = 0; i < kPageBytes; ++i) page[i] = static_cast<uint8_t>(i % 320 + 3 * (i / 320));
    for (int c = 0; c < 256; ++c) colours[c] = 0xFF000000u | uint32_t(c) * 0x010101u;
  }
  uint32_t At(Point p) const { return colours[page[p.y * kScreenWidth + p.x]]; }
};

TEST(PictureScaler, EachWindowPixelShowsTheScreenPixelThePointerFindsThere) {
  const Picture picture;
  // These cover bars at the sides (1000x300), bars above and below (1280x1024), uneven ratios
  // (641x479) and a window smaller than the page (3x2).
  for (const Size size : {Size{320, 240}, Size{800, 500}, Size{1280, 1024}, Size{641, 479},
                          Size{1000, 300}, Size{3, 2}}) {
    const Rect fit = FitPicture(size.w, size.h);
    std::vector<uint32_t> window(size_t(size.w) * size.h, kUntouched);
    PictureScaler scaler;
    const RowSpan written = scaler.Scale(picture.page.data(), picture.colours, fit,
                                         {0, kScreenHeight - 1}, window.data(), size.w);
    EXPECT_EQ(written, (RowSpan{fit.y, fit.y + fit.h - 1})) << size.w << "x" << size.h;
    // Mismatches are counted and checked once per size, as an expectation per pixel could print
    // over a million failures.
    int wrong = 0;
    for (int y = 0; y < size.h; ++y) {
      for (int x = 0; x < size.w; ++x) {
        const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
        const uint32_t want =
            inside ? picture.At(WindowToScreen(x, y, size.w, size.h)) : kUntouched;
        wrong += window[size_t(y) * size.w + x] != want;
      }
    }
    EXPECT_EQ(wrong, 0) << size.w << "x" << size.h;
  }
}

TEST(PictureScaler, OnlyTheRowsThatChangedAreWritten) {
  const Picture picture;
  const Size size{960, 720};  // 3.6 window rows to a screen row
  const Rect fit = FitPicture(size.w, size.h);
  std::vector<uint32_t> window(size_t(size.w) * size.h, kUntouched);
  PictureScaler scaler;
  const RowSpan written =
      scaler.Scale(picture.page.data(), picture.colours, fit, {10, 11}, window.data(), size.w);
  ASSERT_FALSE(written.Empty());
  // Screen rows 10 and 11 reach from 36 to 43.2 in the window, so the lower edge falls inside a
  // window row, which must still belong to one screen row alone.
  for (int y = 0; y < size.h; ++y) {
    const int row = WindowToScreen(0, y, size.w, size.h).y;
    const bool inBand = y >= written.first && y <= written.last;
    EXPECT_EQ(inBand, row == 10 || row == 11) << y;
    // Column 5 is inside the picture, which fills this 4:3 window without bars.
    EXPECT_EQ(window[size_t(y) * size.w + 5] != kUntouched, inBand) << y;
  }
  EXPECT_TRUE(
      scaler.Scale(picture.page.data(), picture.colours, fit, {0, -1}, window.data(), size.w)
          .Empty());
}

TEST(PictureScaler, ChangedRowsAreTheFirstAndLastThatDiffer) {
  std::array<uint8_t, 768> dac{};
  std::vector<uint8_t> a(kPageBytes), b(kPageBytes);
  EXPECT_TRUE(ChangedRows(dac, a.data(), dac, b.data()).Empty());
  // The last pixel of row 7 and the first of row 150: both ends of a row must be compared, and the
  // equal rows between stay in the span.
  b[7 * 320 + 319] = 1;
  b[150 * 320] = 1;
  EXPECT_EQ(ChangedRows(dac, a.data(), dac, b.data()), (RowSpan{7, 150}));
  // Other colours change every row, whatever the memory.
  std::array<uint8_t, 768> other = dac;
  other[767] = 63;
  EXPECT_EQ(ChangedRows(dac, a.data(), other, a.data()), (RowSpan{0, 199}));
}

}  // namespace
}  // namespace qrk::sdl
