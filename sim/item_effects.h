#pragma once
// The effects of the items, chosen by the item's colour group (4 to 31).
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

// An item whose whole effect is to start a timer (the tick carries the
// effect out); taking it while the timer runs starts it over.
struct TimerItem {
  uint8_t group;
  int32_t GameState::*timer;
  int32_t ticks;
  std::string_view effect;
};

inline constexpr TimerItem kTimerItems[] = {
    {4, &GameState::hideBlocksTimer, 113, "hide blocks"},
    {5, &GameState::hideBallTimer, 113, "hide ball"},
    {6, &GameState::zoomTimer, 200, "zoom"},
    {7, &GameState::spinXTimer, 170, "spin about x"},
    {9, &GameState::spinYTimer, 170, "spin about y"},
    {10, &GameState::spinZTimer, 170, "spin about z"},
    {12, &GameState::openWallsTimer, 106, "open walls"},
    {18, &GameState::clockStopTimer, 799, "stop the clock"},
    {19, &GameState::closedWallsTimer, 212, "close walls"},
    {23, &GameState::pierceTimer, 188, "pierce"},
    {28, &GameState::reverseTimer, 232, "reverse controls"},
    {30, &GameState::revealTimer, 61, "reveal"},
};

// What the item of each group does, in a few words, and the timer that
// carries it out (none for an effect that is over at once), for those who
// tell a designer what happened.
inline constexpr int kItemGroupCount = 28;  // groups 4 to 31

struct ItemEffect {
  uint8_t group;
  int32_t GameState::*timer;
  std::string_view effect;
};
std::span<const ItemEffect> ItemEffects();
// The effect of group g's item; an empty text for a group no item has.
std::string_view ItemEffectName(int group);

// The effect of the item in cell (x, y, z), taken now. The cell itself is
// left for the caller to clear.
void ApplyItemEffect(GameState& g, Machine& machine, int x, int y, int z);

// The first free cell of the centre-out order becomes an item of a random
// group; nothing happens when the room is full.
void PlaceRandomItem(GameState& g, Machine& machine);
// The ball moves to the centre of the first free cell of the centre-out
// order, keeping its velocity.
void TeleportBall(GameState& g);

}  // namespace qrk
