#include "sim/touch_cell.h"

#include "room/room_geometry.h"
#include "sim/breaks.h"
#include "sim/cell_codes.h"
#include "sim/item_effects.h"
#include "sim/sound_cues.h"

namespace qrk {

namespace {

void RunArmedBreaks(GameState& g, int x, int y, int z) {
  if (g.breakConnected) FloodBreak(g, x, y, z);
  if (g.breakSameGroup) GroupBreak(g, x, y, z);
  if (g.breakNeighbours) AreaBreak(g, x, y, z);
}

bool HitBlock(GameState& g, Machine& machine, int x, int y, int z) {
  uint8_t& code = CodeAt(g, x, y, z);
  const int kind = Kind(code);
  const bool dent = IsTough(kind);
  if (dent) {
    --code;  // a tough block: one kind less
  } else if (IsBlinking(code) && g.tickCount % 20 >= 10) {
    return false;  // the blinking block is away: the ball passes untouched
  } else {
    BreakBlock(g, x, y, z);
  }
  PlayHitCue(g, machine);
  g.blockHitThisStep = 1;
  // The cue lets ticks run, so pierceTimer is read after it.
  const bool bounces = dent || g.pierceTimer == 0;
  RunArmedBreaks(g, x, y, z);
  return bounces;
}

// Within ballRadius + 9 of the cell's centre, the bound squared as an integer.
bool ReachesItem(const GameState& g, int x, int y, int z) {
  const float dx = g.ballPos.x - CellCentre(x);
  const float dy = g.ballPos.y - CellCentre(y);
  const float dz = g.ballPos.z - CellCentre(z);
  const int reach = g.ballRadius + 9;
  return dx * dx + dy * dy + dz * dz < static_cast<float>(reach * reach);
}

void TakeItem(GameState& g, Machine& machine, int x, int y, int z) {
  ApplyItemEffect(g, machine, x, y, z);
  CodeAt(g, x, y, z) &= static_cast<uint8_t>(~kOccupiedBit);
  PlayPickupCue(g, machine);
  g.blockHitThisStep = 1;
}

}  // namespace

bool IsBlinking(uint8_t code) { return IsBlock(code) && Kind(code) == kBlinkingKind; }

bool TouchCell(GameState& g, Machine& machine, int x, int y, int z) {
  if (!InRoom(x, y, z)) return false;
  const uint8_t code = CodeAt(g, x, y, z);
  if (IsBlock(code)) return HitBlock(g, machine, x, y, z);
  if (IsItem(code) && ReachesItem(g, x, y, z)) TakeItem(g, machine, x, y, z);
  return false;
}

}  // namespace qrk
