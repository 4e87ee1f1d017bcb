#include "playtest/play_events.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "sim/cell_codes.h"
#include "sim/item_effects.h"
#include "sim/step_ball.h"
#include "sim/wall_tiles.h"

namespace qrk {

namespace {

bool Adjacent(CellCoord a, CellCoord b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) == 1;
}

// Within reach of the ball, as an item it takes.
bool Reached(const GameState& g, CellCoord c) {
  const float dx = g.ballPos.x - CellCentre(c.x), dy = g.ballPos.y - CellCentre(c.y),
              dz = g.ballPos.z - CellCentre(c.z);
  const int reach = g.ballRadius + 9;
  // Squared distances are compared, and strictly: with a radius of 6 the reach is 15, and a centre
  // exactly 15 away is not reached.
  return dx * dx + dy * dy + dz * dz < static_cast<float>(reach * reach);
}

PlayEvent CellEvent(PlayEventKind kind, const GameState& g, int index, uint8_t code) {
  PlayEvent e{kind};
  e.cell = CellAt(index);
  e.code = code;
  e.group = static_cast<uint8_t>(GroupOf(g.cellGroups[index]));
  return e;
}

// The wall the ball has gone through and the tile in front of it.
PlayEvent BallLeft(const GameState& g) {
  PlayEvent e{PlayEventKind::kBallLeft};
  const float r = g.ballRadius;
  const float p[3] = {g.ballPos.x, g.ballPos.y, g.ballPos.z};
  int cell[3] = {g.ballCell.x, g.ballCell.y, g.ballCell.z};
  for (int axis = 0; axis < 3; ++axis) {
    // The first axis, in the order x, y, z, on which the whole ball is past the wall decides.
    if (p[axis] > kRoomHalfSize + r || p[axis] < -kRoomHalfSize - r) {
      e.wall = AxisFace(axis, p[axis] > 0);
      break;
    }
  }
  // The ball is outside by now and its cell may be too, so it is brought back to the nearest cell
  // of the room.
  for (int& c : cell) c = std::clamp(c, 0, kRoomCells - 1);
  const WallTile tile = WallTileInFront(e.wall, cell[0], cell[1], cell[2]);
  e.tileRow = tile.row;
  e.tileColumn = tile.column;
  return e;
}

}  // namespace

PlayEvents::Marks PlayEvents::MarksOf(const GameState& g) {
  Marks m;
  m.codes = g.cellCodes;
  m.pushSet = g.pushSet;
  const std::span<const ItemEffect> effects = ItemEffects();
  for (size_t i = 0; i < effects.size(); ++i) {
    // An effect without a timer keeps its zero and so is never seen to end.
    if (effects[i].timer) m.timers[i] = g.*effects[i].timer;
  }
  m.beyond = BeyondTheRoom(g);
  return m;
}

void PlayEvents::Start(const GameState& g) {
  if (!observer_) return;
  started_ = true;
  last_ = MarksOf(g);
}

void PlayEvents::ReportChanges(const GameState& g) {
  const Marks now = MarksOf(g);
  Changes(g, now);
  last_ = now;
}

void PlayEvents::TellEvent(const GameState& g, const PlayEvent& event) {
  Report(g);
  Send(g, event);
}

void PlayEvents::Changes(const GameState& g, const Marks& now) {
  if (now.pushSet != last_.pushSet) {
    PlayEvent e{PlayEventKind::kPushes};
    e.pushes = last_.pushSet;
    Send(g, e);
  }
  // Blocks that went and came; a roaming block that moved takes the other
  // phase in a cell beside the one it left.
  std::vector<int> gone, came;
  for (int i = 0; i < kCells; ++i) {
    const uint8_t was = last_.codes[i], is = now.codes[i];
    if (was == is) continue;
    if (IsBlock(was) && IsBlock(is)) {
      // Only a drop in kind is a hit; a change of phase alone, or to a higher kind, sends nothing.
      if (Kind(is) < Kind(was)) Send(g, CellEvent(PlayEventKind::kBlockHit, g, i, is));
    } else if (IsBlock(was)) {
      gone.push_back(i);
    } else if (IsBlock(is)) {
      came.push_back(i);
      // The crushed item is told here, ahead of its block, which waits for the pairing below.
      if (IsItem(was)) Send(g, CellEvent(PlayEventKind::kItemGone, g, i, was));
    } else if (IsItem(was)) {
      Send(g,
           CellEvent(Reached(g, CellAt(i)) ? PlayEventKind::kItemTaken : PlayEventKind::kItemGone,
                     g, i, was));
    } else if (IsItem(is)) {
      Send(g, CellEvent(PlayEventKind::kItemAppeared, g, i, is));
    }
  }
  for (int to : came) {
    PlayEvent e = CellEvent(PlayEventKind::kBlockAppeared, g, to, now.codes[to]);
    for (int& from : gone) {
      if (from >= 0 && last_.codes[from] == (now.codes[to] ^ kPhaseBit) &&
          Adjacent(CellAt(from), e.cell)) {
        e.kind = PlayEventKind::kBlockMoved;
        e.from = CellAt(from);
        // Marks the cell as used, so that it explains one move at most and is not told as broken
        // below.
        from = -1;
        break;
      }
    }
    Send(g, e);
  }
  for (int from : gone) {
    if (from < 0) continue;
    PlayEvent e = CellEvent(PlayEventKind::kBlockBroken, g, from, last_.codes[from]);
    // The item left behind is told only here, since the scan above took this cell for a vanished
    // block and sent no kItemAppeared.
    e.item = IsItem(now.codes[from]);
    Send(g, e);
  }
  const std::span<const ItemEffect> effects = ItemEffects();
  for (size_t i = 0; i < effects.size(); ++i) {
    // Sent once, on the way from positive to zero or less; a timer that is merely topped up sends
    // nothing.
    if (last_.timers[i] > 0 && now.timers[i] <= 0) {
      PlayEvent e{PlayEventKind::kEffectEnded};
      e.group = effects[i].group;
      Send(g, e);
    }
  }
  if (now.beyond && !last_.beyond) Send(g, BallLeft(g));
}

}  // namespace qrk
