#pragma once
// How precisely a clearing script's keys must be timed: for each key, the
// frames at which that key alone could be pressed, every other event of
// the script as it is, and the room still clears. A window is the run of
// such frames around the key's own; the frames just outside it do not
// clear (or are the first frame), unless the window reaches kWindowReach
// frames out on that side, where the trials stop.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/keyboard_buffer.h"
#include "room/game_state.h"

namespace qrk {

struct KeyWindow {
  size_t event = 0;  // in the script's events
  BiosKey key;
  int64_t frame = 0;  // the key's own
  int64_t first = 0, last = 0;
  // It reaches kWindowReach on that side, and may go on.
  bool earlier = false, later = false;
  int64_t Frames() const { return last - first + 1; }
  bool Wider() const { return earlier || later; }
};

// A trial clears when it does within this many frames (30 s of play at
// the usual frame time) of the frame the script itself clears in.
inline constexpr int64_t kWindowGrace = 1500;
// The farthest a key is moved either way: 2 s at the usual frame time, a
// window no finger finds tight.
inline constexpr int64_t kWindowReach = 100;

// room: as read, with pushMode and soundOn set; options: the play's, with
// the script, which clears the room in clearedAt frames; on jobs threads.
// The window of each key event of the script, in the script's order.
std::vector<KeyWindow> TimingWindows(const GameState& room, const HeadlessOptions& options,
                                     int64_t clearedAt, int jobs);

// "key 4 at frame 351: frames 349 to 353, 5 frames (100 ms)", at the frame
// time of hundredths; "frames 251 to 451 or later, 201 frames or more
// (4020 ms or more)" for a window that reaches kWindowReach.
std::string WindowText(const KeyWindow& w, int32_t hundredths);
// "5 frames (100 ms)", "201 frames or more (4020 ms or more)".
std::string WindowLengthText(const KeyWindow& w, int32_t hundredths);

// The tightest of windows (the first of those as tight); null when there
// are none.
const KeyWindow* TightestWindow(const std::vector<KeyWindow>& windows);

}  // namespace qrk
