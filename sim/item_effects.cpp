#include "sim/item_effects.h"

#include <array>
#include <iterator>

#include "room/room_geometry.h"
#include "sim/breaks.h"
#include "sim/cell_codes.h"
#include "sim/centre_out_order.h"
#include "sim/push_directions.h"

namespace qrk {

namespace {

constexpr uint8_t kFillCode = BlockCode(kPlainKind);
constexpr uint8_t kFillGroup = GroupByte(13);
constexpr float kElasticFactor = 1.0f;
constexpr float kStickyFactor = 0.00001f;

// The pointer leads into the constant order table, so it stays valid while the grid changes; it is
// null when no cell qualifies.
const CellCoord* FirstInCentreOutOrder(const GameState& g, bool (*qualifies)(uint8_t)) {
  for (const CellCoord& c : CentreOutOrder) {
    if (qualifies(g.cellCodes[CellIndex(c.x, c.y, c.z)])) return &c;
  }
  return nullptr;
}

// Shrink and grow share baseRadius, elastic and sticky savedBounceFactor:
// the value is put aside only when neither effect of the pair runs, and
// taking one stops the other without restoring.
// Returns whether the shared value is to be put aside.
bool StartPairedEffect(int32_t& timer, int32_t& other, int32_t duration) {
  // Read before either timer is written. If grow is taken with shrinkTimer at 100, this is false:
  // shrink drops to 0, grow starts at 294, and baseRadius keeps the radius from before the shrink,
  // not the shrunken one.
  const bool neitherRuns = timer == 0 && other == 0;
  if (!neitherRuns) other = 0;
  timer = duration;
  return neitherRuns;
}

void StartShrinkOrGrow(GameState& g, int32_t& timer, int32_t& other) {
  if (StartPairedEffect(timer, other, 294)) g.baseRadius = g.ballRadius;
}

void StartElasticOrSticky(GameState& g, int32_t& timer, int32_t& other, float factor) {
  if (StartPairedEffect(timer, other, 408)) g.savedBounceFactor = g.bounceFactor;
  // Set after the old factor is put aside; the other way round the effect's own factor would be
  // saved and later "restored".
  g.bounceFactor = factor;
}

// Clearing bit 7 alone turns codes 128..191 into 0..63, which count as empty; blocks start at 192
// and are left alone.
void RemoveEveryItem(GameState& g) {
  for (uint8_t& code : g.cellCodes) {
    if (IsItem(code)) code &= static_cast<uint8_t>(~kOccupiedBit);
  }
}

void FillEmptyCells(GameState& g) {
  for (int i = 0; i < kCells; ++i) {
    if (!IsEmpty(g.cellCodes[i])) continue;
    // The whole byte is replaced, kind bits too, so a broken regrowing block filled here becomes a
    // plain kind-1 block. Items stay, as they are not empty.
    g.cellCodes[i] = kFillCode;
    g.cellGroups[i] = kFillGroup;
    CountBlockAdded(g);
  }
}

void BreakFirstBlock(GameState& g) {
  if (const CellCoord* c = FirstInCentreOutOrder(g, IsBlock)) BreakBlock(g, c->x, c->y, c->z);
}

constexpr auto BuildItemEffects() {
  // The items started by code of their own below, then the timer items.
  constexpr ItemEffect kOthers[] = {
      {8, &GameState::shrinkTimer, "shrink the ball"},
      {11, nullptr, "remove every item"},
      {13, nullptr, "fill the room"},
      {14, &GameState::elasticTimer, "elastic bounces"},
      {15, &GameState::fastTimer, "speed up"},
      {16, &GameState::slowTimer, "slow down"},
      {17, nullptr, "place a new item"},
      {20, &GameState::stickyTimer, "sticky bounces"},
      {21, &GameState::growTimer, "grow the ball"},
      {22, nullptr, "stop the ball"},
      {24, nullptr, "arm the colour break"},
      {25, nullptr, "arm the flood"},
      {26, nullptr, "arm the neighbourhood break"},
      {27, nullptr, "break the middle block"},
      {29, nullptr, "turn the push round"},
      {31, nullptr, "jump to the middle"},
  };
  // 16 entries above and 12 timer items give the 28 that the static_assert below expects.
  std::array<ItemEffect, std::size(kOthers) + std::size(kTimerItems)> all{};
  size_t n = 0;
  for (const ItemEffect& e : kOthers) all[n++] = e;
  for (const TimerItem& t : kTimerItems) all[n++] = {t.group, t.timer, t.effect};
  return all;
}

constexpr auto kItemEffects = BuildItemEffects();
static_assert(kItemEffects.size() == kItemGroupCount, "one effect for each group 4 to 31");

}  // namespace

std::span<const ItemEffect> ItemEffects() { return kItemEffects; }

// Searched rather than indexed, because the table is not in group order: the timer items come
// last.
std::string_view ItemEffectName(int group) {
  for (const ItemEffect& e : kItemEffects) {
    if (e.group == group) return e.effect;
  }
  return {};
}

void PlaceRandomItem(GameState& g, Machine& machine) {
  const CellCoord* c = FirstInCentreOutOrder(g, IsEmpty);
  if (!c) return;
  const int i = CellIndex(c->x, c->y, c->z);
  g.cellCodes[i] = kOccupiedBit;
  constexpr int kGroups = kLastGroup - kFirstGroup + 1;
  g.cellGroups[i] = GroupByte(static_cast<int>(machine.Random(kGroups)) + kFirstGroup);
}

void TeleportBall(GameState& g) {
  const CellCoord* c = FirstInCentreOutOrder(g, IsEmpty);
  if (!c) return;
  g.ballPos = Vec3{CellCentre(c->x), CellCentre(c->y), CellCentre(c->z)};
}

void ApplyItemEffect(GameState& g, Machine& machine, int x, int y, int z) {
  const int group = GroupOf(GroupAt(g, x, y, z));
  for (const TimerItem& item : kTimerItems) {
    if (item.group == group) {
      g.*item.timer = item.ticks;
      return;
    }
  }
  switch (group) {
    case 8:
      StartShrinkOrGrow(g, g.shrinkTimer, g.growTimer);
      break;
    case 11:
      RemoveEveryItem(g);
      break;
    case 13:
      FillEmptyCells(g);
      break;
    case 14:
      StartElasticOrSticky(g, g.elasticTimer, g.stickyTimer, kElasticFactor);
      g.pushSet = 0;
      break;
    case 15:
      g.slowTimer = 0;
      g.fastTimer = 256;
      break;
    case 16:
      g.fastTimer = 0;
      g.slowTimer = 256;
      break;
    case 17:
      PlaceRandomItem(g, machine);
      break;
    case 20:
      StartElasticOrSticky(g, g.stickyTimer, g.elasticTimer, kStickyFactor);
      break;
    case 21:
      StartShrinkOrGrow(g, g.growTimer, g.shrinkTimer);
      break;
    case 22:
      g.ballVel = Vec3{0, 0, 0};
      g.pushSet = 0;
      break;
    case 24:
      g.breakSameGroup = 1;
      break;
    case 25:
      g.breakConnected = 1;
      break;
    case 26:
      g.breakNeighbours = 1;
      break;
    case 27:
      BreakFirstBlock(g);
      break;
    case 29:
      ReversePushes(g);
      break;
    case 31:
      TeleportBall(g);
      break;
    default:
      break;
  }
}

}  // namespace qrk
