#include "platform/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/video_adapter.h"

namespace qrk::sdl {

namespace {

// The screen pixel under the centre of target pixel i of n across a
// screen of size pixels (as WindowToScreen counts).
int Under(int i, int n, int size) {
  return std::min<int>(static_cast<int>((int64_t{i} * 2 + 1) * size / (int64_t{n} * 2)), size - 1);
}

}  // namespace

RowSpan ChangedRows(const std::array<uint8_t, 768>& dacA, const uint8_t* pageA,
                    const std::array<uint8_t, 768>& dacB, const uint8_t* pageB) {
  if (dacA != dacB) return {0, kScreenHeight - 1};
  auto same = [&](int row) {
    return std::memcmp(pageA + row * kScreenWidth, pageB + row * kScreenWidth, kScreenWidth) == 0;
  };
  int first = 0;
  while (first < kScreenHeight && same(first)) ++first;
  if (first == kScreenHeight) return {0, -1};
  int last = kScreenHeight - 1;
  while (same(last)) --last;
  return {first, last};
}

RowSpan PictureScaler::Scale(const uint8_t* page, const std::array<uint32_t, 256>& colours,
                             Rect fit, RowSpan rows, uint32_t* target, int pitch) {
  if (fit.w <= 0 || fit.h <= 0 || rows.Empty()) return {0, -1};
  if (columnsWidth_ != fit.w) {
    columns_.resize(fit.w);
    for (int x = 0; x < fit.w; ++x) columns_[x] = Under(x, fit.w, kScreenWidth);
    columnsWidth_ = fit.w;
  }
  RowSpan written{0, -1};
  int previous = -1;  // the screen row of the target row above, when written
  for (int y = 0; y < fit.h; ++y) {
    const int row = Under(y, fit.h, kScreenHeight);
    if (row < rows.first) continue;
    if (row > rows.last) break;
    uint32_t* out = target + static_cast<ptrdiff_t>(fit.y + y) * pitch + fit.x;
    if (row == previous) {
      // Rows repeat: copy the one above rather than look every pixel up again.
      std::memcpy(out, out - pitch, static_cast<size_t>(fit.w) * sizeof(uint32_t));
    } else {
      const uint8_t* in = page + row * kScreenWidth;
      for (int x = 0; x < fit.w; ++x) out[x] = colours[in[columns_[x]]];
    }
    previous = row;
    if (written.Empty()) written.first = fit.y + y;
    written.last = fit.y + y;
  }
  return written;
}

}  // namespace qrk::sdl
