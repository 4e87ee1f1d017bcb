#include "platform/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

// Whether window pixel i of n lies on one screen pixel of size.
bool OnOnePixel(int i, int n, int size) {
  return n < size || int64_t{i} * size / n == (int64_t{i + 1} * size - 1) / n;
}

uint32_t Grey(uint32_t colour) { return colour & 0xFF; }

// A window pixel on one screen pixel shows it, and the pointer finds it
// there; one across two shows a mix of them. Below the screen's size,
// each shows the pixel under its centre.
TEST(PictureScaler, EachWindowPixelShowsTheScreenPixelsItCovers) {
  const Picture picture;
  for (const Size size : {Size{320, 240}, Size{800, 500}, Size{1280, 1024}, Size{641, 479},
                          Size{1000, 300}, Size{3, 2}, Size{300, 200}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    const Rect fit = FitPicture(size.w, size.h);
    std::vector<uint32_t> window(size_t(size.w) * size.h, kUntouched);
    PictureScaler scaler;
    const RowSpan written = scaler.Scale(picture.page.data(), picture.colours, fit,
                                         {0, kScreenHeight - 1}, window.data(), size.w);
    EXPECT_EQ(written, (RowSpan{fit.y, fit.y + fit.h - 1}));
    int wrong = 0;
    for (int y = 0; y < size.h; ++y) {
      for (int x = 0; x < size.w; ++x) {
        const uint32_t got = window[size_t(y) * size.w + x];
        const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
        if (!inside) {
          wrong += got != kUntouched;
          continue;
        }
        const Point p = WindowToScreen(x, y, size.w, size.h);
        const bool one = OnOnePixel(x - fit.x, fit.w, kScreenWidth) &&
                         OnOnePixel(y - fit.y, fit.h, kScreenHeight);
        if (one) {
          wrong += got != picture.At(p);
          continue;
        }
        // Between the darkest and the lightest of the screen pixels about it.
        uint32_t low = 255, high = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const Point q{std::clamp(p.x + dx, 0, kScreenWidth - 1),
                          std::clamp(p.y + dy, 0, kScreenHeight - 1)};
            low = std::min(low, Grey(picture.At(q)));
            high = std::max(high, Grey(picture.At(q)));
          }
        }
        wrong += Grey(got) < low || Grey(got) > high || (got & 0xFF000000u) != 0xFF000000u;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The fault of nearest-neighbour at a size that is no whole multiple:
// 200 rows to 960 drew some rows five window rows tall and some four, and
// a point read as a comma. Each screen row, and each column, now weighs
// the same in the window.
TEST(PictureScaler, EveryScreenRowAndColumnTakesTheSameShareOfTheWindow) {
  std::array<uint32_t, 256> colours{};
  colours[1] = 0xFFFFFFFFu;
  for (const Size size : {Size{1280, 960}, Size{1000, 750}, Size{641, 479}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    const Rect fit = FitPicture(size.w, size.h);
    auto weightOf = [&](bool row, int at) {
      std::vector<uint8_t> page(kPageBytes, 0);
      for (int i = 0; i < (row ? kScreenWidth : kScreenHeight); ++i) {
        page[row ? at * kScreenWidth + i : i * kScreenWidth + at] = 1;
      }
      std::vector<uint32_t> window(size_t(size.w) * size.h, 0);
      PictureScaler scaler;
      scaler.Scale(page.data(), colours, fit, {0, kScreenHeight - 1}, window.data(), size.w);
      int sum = 0;  // down the window's middle column, or across its middle row
      const int across = row ? fit.h : fit.w;
      for (int i = 0; i < across; ++i) {
        const int x = row ? fit.x + fit.w / 2 : fit.x + i, y = row ? fit.y + i : fit.y + fit.h / 2;
        sum += static_cast<int>(Grey(window[size_t(y) * size.w + x]));
      }
      return sum;
    };
    for (const bool row : {true, false}) {
      const int n = row ? kScreenHeight : kScreenWidth;
      const double share = 255.0 * (row ? fit.h : fit.w) / n;
      for (int at = 0; at < n; at += 7) {
        EXPECT_NEAR(weightOf(row, at), share, 3) << (row ? "row " : "column ") << at;
      }
    }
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
  for (int y = 0; y < size.h; ++y) {
    // The screen rows the window row covers any part of.
    const int first = y * kScreenHeight / size.h, last = ((y + 1) * kScreenHeight - 1) / size.h;
    const bool inBand = y >= written.first && y <= written.last;
    EXPECT_EQ(inBand, first <= 11 && last >= 10) << y;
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
