#pragma once
// The search for a script of push keys that clears a room, on the real
// play-test: the same play loop, ticks and random draws as qroomtool play,
// on the headless machine, with no page drawn.
//
// A beam search over decision points. Every `decisionFrames` frames each
// line of play that is kept goes on with no key and with each push key
// that changes the pushes; of the lines that come out, only the best of
// those alike is kept (alike: the same cells, the ball in the same cell
// moving the same way under the same pushes), and of these a third of the
// beam each with the fewest hits left, the most hits made and the fewest
// keys. A beam that clears nothing and stops coming nearer is followed by
// one twice as wide, up to `widestBeam`, while the budget of states lasts.
// The script found is then made as short as it goes: keys are left out
// while the room still clears as soon. Turns and pauses are never tried:
// turns change nothing but the view, and a pause only costs frames.
//
// With several seeds, every line is played with each of them, the same
// keys at the same frames, and is only as good as its worst seed: the
// most hits left, the fewest made, the most blocks left; it clears when
// it has cleared with every seed, at the last of their frames.
//
// It ends by itself, bounded by the states it plays, and every choice goes
// by a fixed order (fewest frames, then fewest keys, then the earlier and
// lower keys), so the result depends only on the room, the options and the
// budget, never on the number of threads or the machine's speed; only the
// safety cut of timeLimit, when it strikes, does.
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "room/game_state.h"

namespace qrk {

// A key of the script: in frame F, one of '1' to '6'.
struct KeyPress {
  int64_t frame = 0;
  char key = 0;
  bool operator==(const KeyPress&) const = default;
};

// How far a search has come: the lines of play tried, and the fewest
// blocks any left (0 once one cleared).
struct SearchProgress {
  int64_t states = 0;
  int leastBlocksLeft = 0;
};

struct SearchOptions {
  int64_t stateBudget = 2000000;  // decision intervals played, at most
  int jobs = 1;
  int decisionFrames = 10;
  int firstBeam = 400;
  int widestBeam = 3200;
  double timeLimit = 0;  // seconds, 0 for none
  // The seeds a script must clear with, each line played with all of
  // them; none: the play's own seed alone.
  std::vector<uint64_t> seeds;
  // Told after each decision point, on the thread that searches; what it
  // does cannot change the result.
  std::function<void(const SearchProgress&)> progress;
};

// A block of the room as read.
struct RoomBlock {
  CellCoord cell;
  uint8_t code;
};

struct SearchResult {
  bool cleared = false;
  int64_t frames = 0;  // cleared after this many frames
  // The best script; when nothing cleared, the one that left the fewest
  // blocks, and soonest.
  std::vector<KeyPress> keys;
  // With several seeds, when nothing cleared with all: the script that
  // cleared with the most (the first found), and how many; 0 and no keys
  // when none cleared with any.
  std::vector<KeyPress> mostSeedsKeys;
  int mostSeedsCleared = 0;
  int leastBlocksLeft = 0;    // with the worst seed
  int64_t leastBlocksAt = 0;  // the frame the fewest were first left
  // The room's blocks that no line played dented or broke.
  std::vector<RoomBlock> neverHit;
  int64_t states = 0;
  int64_t framesPlayed = 0;  // all frames simulated, replays included
  bool timedOut = false;
};

// room: as read, with pushMode and soundOn set; options: the play's, as
// qroomtool play is given them.
SearchResult SearchForClearing(const GameState& room, const HeadlessOptions& options,
                               const SearchOptions& search);

}  // namespace qrk
