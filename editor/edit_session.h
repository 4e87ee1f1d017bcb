#pragma once
// The editor on a machine: the window (or the headless picture) set up as
// a play-test sets it up, then frames until the user leaves. Each frame
// reads the keys and the clicks, turns the view, and composes a picture
// only when something shown has changed; the page is shown every frame,
// so that the backend paces the frames and a script counts them.
#include <string>

#include "editor/room_document.h"
#include "editor/test_play.h"

namespace qrk {

class Machine;
struct GameState;
struct PlayScene;

struct EditResult {
  bool graphics = false;    // false: no picture could be shown, nothing was done
  bool unsaved = false;     // changes were left without saving them
  bool saveFailed = false;  // the last save asked for failed
};

// g: the room as text reads; scene: its sprite banks loaded, everything
// else of it the session's own (given back at the end). The document is
// saved whenever the user asks, and a test-play kept as the solution when
// the user asks for that.
EditResult RunEditSession(Machine& machine, RoomDocument& doc, const std::string& text,
                          GameState& g, PlayScene& scene, const TestPlayer& player);

}  // namespace qrk
