#include "platform/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/video_adapter.h"

namespace qrk::sdl {

namespace {

constexpr int kWhole = 256;

// The screen pixel under the centre of target pixel i of n across a
// screen of size pixels (as WindowToScreen counts).
int Under(int i, int n, int size) {
  return std::min<int>(static_cast<int>((int64_t{i} * 2 + 1) * size / (int64_t{n} * 2)), size - 1);
}

// a in weight 256ths, b in the rest, each 8-bit channel on its own.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t rest = kWhole - weight;
  const uint32_t oddLanes =
      (((a & 0x00FF00FFu) * weight + (b & 0x00FF00FFu) * rest) >> 8) & 0x00FF00FFu;
  const uint32_t evenLanes =
      (((a >> 8) & 0x00FF00FFu) * weight + ((b >> 8) & 0x00FF00FFu) * rest) & 0xFF00FF00u;
  return oddLanes | evenLanes;
}

// Screen row in across the target's columns.
void ScaleRow(const uint8_t* in, const std::array<uint32_t, 256>& colours,
              const std::vector<PictureScaler::Tap>& columns, uint32_t* out) {
  for (size_t x = 0; x < columns.size(); ++x) {
    const PictureScaler::Tap t = columns[x];
    const uint32_t c = colours[in[t.first]];
    out[x] = t.weight == kWhole ? c : Mix(c, colours[in[t.first + 1]], t.weight);
  }
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::Taps(int n, int size) {
  std::vector<Tap> taps(n);
  for (int i = 0; i < n; ++i) {
    if (n < size) {
      taps[i] = {Under(i, n, size), kWhole};
      continue;
    }
    // Target pixel i covers [i * size, (i + 1) * size) in n-ths of a screen pixel.
    const int64_t from = int64_t{i} * size, to = from + size;
    const int first = static_cast<int>(from / n);
    const int64_t boundary = int64_t{first + 1} * n;
    const int weight =
        to <= boundary
            ? kWhole
            : static_cast<int>(((boundary - from) * kWhole * 2 + size) / (int64_t{size} * 2));
    taps[i] = {first, first + 1 < size ? weight : kWhole};
  }
  return taps;
}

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
  if (madeFor_.w != fit.w || madeFor_.h != fit.h) {
    columns_ = Taps(fit.w, kScreenWidth);
    rows_ = Taps(fit.h, kScreenHeight);
    line_.resize(fit.w);
    madeFor_ = {fit.w, fit.h};
  }
  RowSpan written{0, -1};
  const Tap* previous = nullptr;  // the tap of the target row above, when written
  for (int y = 0; y < fit.h; ++y) {
    const Tap& t = rows_[y];
    const int last = t.weight == kWhole ? t.first : t.first + 1;
    if (last < rows.first) continue;
    if (t.first > rows.last) break;
    uint32_t* out = target + static_cast<ptrdiff_t>(fit.y + y) * pitch + fit.x;
    if (previous && *previous == t) {
      // Rows repeat: copy the one above rather than work every pixel out again.
      std::memcpy(out, out - pitch, static_cast<size_t>(fit.w) * sizeof(uint32_t));
    } else if (t.weight == kWhole) {
      ScaleRow(page + t.first * kScreenWidth, colours, columns_, out);
    } else {
      ScaleRow(page + t.first * kScreenWidth, colours, columns_, out);
      ScaleRow(page + (t.first + 1) * kScreenWidth, colours, columns_, line_.data());
      for (int x = 0; x < fit.w; ++x) out[x] = Mix(out[x], line_[x], t.weight);
    }
    previous = &t;
    if (written.Empty()) written.first = fit.y + y;
    written.last = fit.y + y;
  }
  return written;
}

}  // namespace qrk::sdl
