#pragma once
// Whoever follows a play-test as it runs (the trace, a window's status
// line, the solver) is told the game's events as the play-test code finds
// them. The simulation tells nothing itself: the play-test compares the
// state after each key, step and tick with the state it last reported, and
// only while someone listens, so that nobody listening costs nothing.
#include <cstdint>
#include <string>

#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

// What ended a play-test. Besides Esc and a cleared room, a scripted run
// ends at its frame limit, and once its script is spent, in a state that no
// later frame can change: the ball lost for good, the ball at rest with
// nothing left to push it, a game that repeats itself (RepeatWatch), or a
// wait for the mouse buttons to come up.
enum class PlayEnd : uint8_t {
  kNoGraphics,  // the play-test never began
  kCleared,
  kEsc,
  kFrameLimit,
  kBallLost,
  kBallAtRest,
  kButtonHeld,
  kRepeating,
};

// "cleared", "ended by Esc", "stopped", "ball lost", ...: what ended the
// run, as in "cleared after 22 frames".
const char* PlayEndText(PlayEnd end);
// How a play-test ended and when: "cleared after 318 frames".
std::string EndAfterFramesText(PlayEnd end, int64_t frames);

enum class PlayEventKind : uint8_t {
  kPushes,         // pushSet changed; pushes: what it was
  kBlockHit,       // a tough block dented; code: its code now
  kBlockBroken,    // code: what it was; item: it left its item behind
  kBlockAppeared,  // grown back, bred or filled in; code: its code
  kBlockMoved,     // a roaming block moved from `from` to `cell`
  kItemTaken,      // code and group: the item's
  kItemAppeared,
  kItemGone,     // removed, or crushed by a block
  kEffectEnded,  // group: the colour group whose item starts the effect
  kBallLeft,     // through wall, at tile
  kTurned,       // the view turned about axis (0 x, 1 y, 2 z) by angle
  kPaused,
  kResumed,
  kFrameShown,  // a page has been shown
  kEnded,       // end: what ended the run
};

struct PlayEvent {
  PlayEventKind kind;
  CellCoord cell{};
  CellCoord from{};
  uint8_t code = 0;
  uint8_t group = 0;
  bool item = false;
  uint8_t pushes = 0;
  Face wall = kMinusX;
  int tileRow = 0, tileColumn = 0;
  int axis = 0;
  float angle = 0;
  PlayEnd end = PlayEnd::kEsc;
};

class PlayObserver {
 public:
  virtual ~PlayObserver() = default;
  // g is the state just after the event.
  virtual void OnEvent(const GameState& g, const PlayEvent& event) = 0;
  // The run has been taken back to where framesShown pages had been shown:
  // what was told after that is undone.
  virtual void Rewound(int64_t framesShown) { (void)framesShown; }
};

}  // namespace qrk
