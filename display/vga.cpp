#include "display/vga.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "display/line_walk.h"

namespace qrk {

namespace {

constexpr int kRows = kScreenHeight;

bool OnPage(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kRows; }

struct Point {
  int x, y;
};

// One edge of a FillQuad chain, from p to q, into the x table of its side,
// widening the span's rows top to bottom. Only rows on the page are stored:
// a stray vertex must not write outside the tables.
inline bool WalkEdge(int16_t* table, Point p, Point q, int& top, int& bottom) {
  const int h = q.y - p.y;
  if (h <= 0) return h == 0;  // false: the edge ran upward and ends the chain
  top = std::min(top, p.y);
  bottom = std::max(bottom, q.y);
  // The slope in 16.16 fixed point, its lowest bit always 0; 32768 times a
  // difference of 16-bit values fits 32 bits. Every value walked lies
  // between p.x and q.x, so it fits the table's 16 bits.
  const int64_t step = 2 * int64_t{(32768 * (q.x - p.x)) / h};
  const int first = std::max(p.y, 0), last = std::min(q.y, kRows - 1);
  int64_t acc = int64_t{p.x} * 65536 + 32768 + step * (first - p.y);
  for (int row = first; row <= last; ++row, acc += step) {
    table[row] = static_cast<int16_t>(acc >> 16);
  }
  return true;
}

// A chain of three edges from the top vertex, ending early after an edge
// that ran upward (a horizontal edge does not end it). Returns the lowest
// row the chain walked: every row from a's down to it holds a value of this
// chain, between the x of its vertices.
inline int WalkChain(int16_t* table, Point a, Point b, Point c, Point d, int& top, int& bottom) {
  WalkEdge(table, a, b, top, bottom);
  if (!WalkEdge(table, b, c, top, bottom)) return b.y;
  return WalkEdge(table, c, d, top, bottom) ? d.y : c.y;
}

// Where the cyclic vertex list starts once rotated so that its first
// vertex is on top: the rotations of the game's own loop, which settles
// ties its own way.
int TopVertex(const std::array<Point, 4>& v) {
  int s = 0;
  for (;;) {
    const int y = v[s].y;
    if (y > v[(s + 1) & 3].y) {
      s = (s + 1) & 3;
    } else if (y > v[(s + 2) & 3].y) {
      s = (s + 2) & 3;
    } else {
      return y > v[(s + 3) & 3].y ? (s + 3) & 3 : s;
    }
  }
}

// A word's first n bytes in memory set, for n = 0 to 8.
static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
constexpr std::array<uint64_t, 9> kFirstBytes = [] {
  std::array<uint64_t, 9> masks{};
  for (int n = 1; n <= 8; ++n) masks[n] = n == 8 ? ~uint64_t{0} : (uint64_t{1} << 8 * n) - 1;
  return masks;
}();

// Sets n > 0 bytes of a row from p on, roomLeft bytes before the row's end,
// to the colour that fills each byte of eight. A short span rewrites the
// eight bytes from p keeping those past it, if the row has them; a long one
// is set eight bytes at a time, the last eight overlapping the ones before.
inline void FillSpan(uint8_t* p, int n, int roomLeft, uint64_t eight) {
  if (n <= 8 && roomLeft >= 8) {
    uint64_t row;
    std::memcpy(&row, p, 8);
    const uint64_t span = kFirstBytes[n];
    row = (row & ~span) | (eight & span);
    std::memcpy(p, &row, 8);
  } else if (n >= 8) {
    uint8_t* const lastEight = p + n - 8;
    for (; p < lastEight; p += 8) std::memcpy(p, &eight, 8);
    std::memcpy(lastEight, &eight, 8);
  } else {
    std::memset(p, static_cast<uint8_t>(eight), n);
  }
}

// Fills rows first to last of the quad's span from the tables, row pointing
// at the first; onPage(from, to) says whether a row's span shows, clipping
// it to the page where it must.
template <typename OnPage>
inline void FillRows(DisplayUnit& unit, uint8_t* row, int first, int last, uint64_t eight,
                     OnPage onPage) {
  for (int y = first; y <= last; ++y, row += kScreenWidth) {
    int from = unit.leftX[y], to = unit.rightX[y];
    if (onPage(from, to)) FillSpan(row + from, to - from + 1, kScreenWidth - from, eight);
  }
}

// For a line whose ends are on the page: every pixel between them is on it
// too, so the pen is a pointer into the page.
struct PagePen {
  uint8_t* page;
  uint8_t colour;
  uint8_t* at = nullptr;
  void Start(int x, int y) {
    at = page + y * kScreenWidth + x;
    Plot();
  }
  void Sideways(int sx) { at += sx; }
  void Down() { at += kScreenWidth; }
  void Plot() { *at = colour; }
};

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
  if (OnPage(x1, y1) && OnPage(x2, y2)) {
    PagePen pen{unit.drawTarget, colour};
    WalkLine(x1, y1, x2, y2, pen);
  } else {
    // Each pixel tested, those off the page dropped.
    WalkLinePixels(x1, y1, x2, y2, [&](int x, int y) {
      PutPixel(unit, static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
    });
  }
}

void FillQuad(DisplayUnit& unit, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
              int16_t y3, int16_t x4, int16_t y4, uint8_t colour) {
  const std::array<Point, 4> v = {{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
  const int s = TopVertex(v);
  const Point a = v[s], b = v[(s + 1) & 3], c = v[(s + 2) & 3], d = v[(s + 3) & 3];

  int top = kRows, bottom = 0;
  const int leftEnd = WalkChain(unit.leftX.data(), a, b, c, d, top, bottom);
  const int rightEnd = WalkChain(unit.rightX.data(), a, d, c, b, top, bottom);
  unit.spanTop = static_cast<int16_t>(top);
  unit.spanBottom = static_cast<int16_t>(bottom);

  const uint64_t eight = 0x0101010101010101ull * colour;
  const int first = std::max(top, 0), last = std::min(bottom, kRows - 1);
  uint8_t* const row = unit.drawTarget + first * kScreenWidth;
  // When both chains walked every row filled (the span's bottom starts at
  // row 0, which a quad above the page does not walk), the tables hold no
  // values of earlier quads there, only x values between this quad's
  // vertices: on the page if those are.
  const auto [low, high] = std::minmax({a.x, b.x, c.x, d.x});
  if (std::min(leftEnd, rightEnd) >= last && low >= 0 && high < kScreenWidth) {
    FillRows(unit, row, first, last, eight, [](int& from, int& to) { return from <= to; });
  } else {
    FillRows(unit, row, first, last, eight, [](int& from, int& to) {
      if (to < from) return false;
      from = std::max(from, 0);
      to = std::min(to, kScreenWidth - 1);
      return from <= to;
    });
  }
}

}  // namespace qrk
