#include "sim/tick_figure.h"

namespace qrk {

namespace {

constexpr int kIdleTicks = 200;
constexpr uint8_t kRestFrame = 6;

// The idle frame for pose 5 or 6 at p = figureTick mod 20: two gestures
// with a rest between them and after them.
uint8_t IdleFrame(uint8_t pose, int p) {
  if (pose != 5 && pose != 6) return kRestFrame;
  const uint8_t first = pose == 5 ? 13 : 14, second = pose == 5 ? 14 : 13;
  if (p < 8) return first;
  if (p >= 10 && p < 18) return second;
  return kRestFrame;
}

}  // namespace

void TickFigure(GameState& g, Machine& machine) {
  ++g.figureTick;
  const int t = g.figureTick;
  if (t < kIdleTicks) {
    if (t % 20 == 0) g.figurePose = static_cast<uint8_t>(machine.RandomForShow(7));
    g.figureFrame = IdleFrame(g.figurePose, t % 20);
    if (!g.ballInRoom) g.figureTick = 211;
  } else if (t <= 206) {
    g.figureFrame = static_cast<uint8_t>(t - 194);
  } else if (t <= 211) {
    g.figureFrame = static_cast<uint8_t>(218 - t);
  } else if (g.ballInRoom == 1) {
    g.figureTick = 0;
  } else if (t <= 221) {
    g.figureFrame = static_cast<uint8_t>(15 + (t - 212) / 2);
  } else {
    g.figureTick = 222;
    g.figureFrame = 19;
  }
}

}  // namespace qrk
