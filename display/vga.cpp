#include "display/vga.h"

#include <algorithm>
#include <cstring>

namespace qrk {

namespace {

constexpr int kRows = kScreenHeight;

bool OnPage(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kRows; }

// One edge of a FillQuad chain, from p to q, into the x table of its side.
// Only rows on the page are stored: a stray vertex must not write outside
// the tables.
bool WalkEdge(DisplayUnit& unit, std::array<int16_t, 200>& table, int px, int py, int qx, int qy) {
  const int h = qy - py;
  if (h <= 0) return h == 0;  // false: the edge ran upward and ends the chain
  unit.spanTop = static_cast<int16_t>(std::min<int>(unit.spanTop, py));
  unit.spanBottom = static_cast<int16_t>(std::max<int>(unit.spanBottom, qy));
  // The slope in 16.16 fixed point, its lowest bit always 0; 64 bits so that
  // wild coordinates cannot overflow it.
  const int64_t step = 2 * ((int64_t{32768} * (qx - px)) / h);
  int64_t acc = int64_t{px} * 65536 + 32768;
  for (int k = 0; k <= h; ++k, acc += step) {
    const int row = py + k;
    if (row < 0 || row >= kRows) continue;
    table[row] = static_cast<int16_t>(std::clamp<int64_t>(acc >> 16, INT16_MIN, INT16_MAX));
  }
  return true;
}

// The pixels of a line from its upper end down, one per step along its
// longer axis.
template <typename Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot plot) {
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dy = y2 - y1;
  const int dx = std::abs(x2 - x1);
  const int sx = x2 >= x1 ? 1 : -1;
  int x = x1, y = y1;
  plot(x, y);
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      if (err >= 0) {
        ++y;
        err -= 2 * dx;
      }
      err += 2 * dy;
      x += sx;
      plot(x, y);
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      if (err >= 0) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
      ++y;
      plot(x, y);
    }
  }
}

}  // namespace

void StartDisplayUnit(DisplayUnit& unit, Machine& machine) {
  unit = DisplayUnit{};
  unit.machine = &machine;
  // Every processor this port runs on has 32-bit moves.
  unit.hasFastCopy = true;
}

bool EnterVgaMode(DisplayUnit& unit) {
  Machine& m = *unit.machine;
  unit.savedMode = m.GetVideoMode();
  m.SetVideoMode(kMode13h);
  if (m.GetVideoMode() != kMode13h) return false;
  m.ReadDacBlock(0, 256, unit.savedPalette.data());
  unit.drawTarget = m.VideoMemory();
  return true;
}

void LeaveVgaMode(DisplayUnit& unit) {
  unit.machine->WriteDacBlock(0, 256, unit.savedPalette.data());
  unit.machine->SetVideoMode(unit.savedMode);
}

void SetDrawTarget(DisplayUnit& unit, uint8_t* page) { unit.drawTarget = page; }

void PresentPage(DisplayUnit& unit) {
  uint8_t* video = unit.machine->VideoMemory();
  // Drawing straight into video memory leaves nothing to copy.
  if (unit.drawTarget != video) std::memcpy(video, unit.drawTarget, kPageBytes);
  unit.machine->PageShown();
}

void SetPalette(DisplayUnit& unit, const Palette& table) {
  unit.machine->WriteDacBlock(0, 256, table.data());
}

void PutPixel(DisplayUnit& unit, int16_t x, int16_t y, uint8_t colour) {
  // Callers keep to the page; a stray point is dropped rather than written
  // outside it.
  if (OnPage(x, y)) unit.drawTarget[y * kScreenWidth + x] = colour;
}

void DrawLine(DisplayUnit& unit, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  // Every pixel of a line lies between its ends, so a line whose ends are on
  // the page needs no test per pixel.
  if (OnPage(x1, y1) && OnPage(x2, y2)) {
    uint8_t* page = unit.drawTarget;
    WalkLine(x1, y1, x2, y2, [=](int x, int y) { page[y * kScreenWidth + x] = colour; });
  } else {
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
      PutPixel(unit, static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
    });
  }
}

void FillQuad(DisplayUnit& unit, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
              int16_t y3, int16_t x4, int16_t y4, uint8_t colour) {
  struct Point {
    int x, y;
  };
  std::array<Point, 4> v = {{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
  // Start the cyclic list at its topmost vertex.
  for (;;) {
    if (v[0].y > v[1].y) {
      std::rotate(v.begin(), v.begin() + 1, v.end());
    } else if (v[0].y > v[2].y) {
      std::rotate(v.begin(), v.begin() + 2, v.end());
    } else {
      if (v[0].y > v[3].y) std::rotate(v.begin(), v.begin() + 3, v.end());
      break;
    }
  }
  const Point a = v[0], b = v[1], c = v[2], d = v[3];

  unit.spanTop = kRows;
  unit.spanBottom = 0;
  WalkEdge(unit, unit.leftX, a.x, a.y, b.x, b.y);
  if (WalkEdge(unit, unit.leftX, b.x, b.y, c.x, c.y))
    WalkEdge(unit, unit.leftX, c.x, c.y, d.x, d.y);
  WalkEdge(unit, unit.rightX, a.x, a.y, d.x, d.y);
  if (WalkEdge(unit, unit.rightX, d.x, d.y, c.x, c.y))
    WalkEdge(unit, unit.rightX, c.x, c.y, b.x, b.y);

  const int top = std::max<int>(unit.spanTop, 0);
  const int bottom = std::min<int>(unit.spanBottom, kRows - 1);
  for (int y = top; y <= bottom; ++y) {
    const int left = unit.leftX[y], right = unit.rightX[y];
    if (right < left) continue;
    const int from = std::max(left, 0), to = std::min(right, kScreenWidth - 1);
    if (from <= to) std::memset(unit.drawTarget + y * kScreenWidth + from, colour, to - from + 1);
  }
}

}  // namespace qrk
