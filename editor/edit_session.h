#pragma once
// The editor on a machine: the window (or the headless picture) set up as
// a play-test sets it up, then frames until the user leaves. Each frame
// reads the keys and the clicks, turns the view, and composes a picture
// only when something shown has changed; the page is shown every frame,
// so that the backend paces the frames and a script counts them.
#include <functional>
#include <memory>
#include <string>

#include "editor/edited_room.h"
#include "editor/room_document.h"
#include "editor/room_editor.h"
#include "editor/test_play.h"
#include "session/test_play.h"

namespace qrk {

class Machine;
struct GameState;
struct PlayScene;

struct EditResult {
  bool graphics = false;    // false: no picture could be shown, nothing was done
  bool unsaved = false;     // changes were left without saving them
  bool saveFailed = false;  // the last save asked for failed
};

// The editor a frame at a time, for a device that runs the frames itself
// (the web page, whose panels act on the room between them). g: the room
// as text reads; scene: its sprite banks loaded, everything else of it the
// session's own until the session ends. The document is saved whenever the
// user asks, and a test-play kept as the solution when the user asks for
// that.
class EditSession {
 public:
  EditSession(Machine& machine, RoomDocument& doc, const std::string& text, GameState& g,
              PlayScene& scene, const TestPlayer& player);
  ~EditSession();
  EditSession(const EditSession&) = delete;
  EditSession& operator=(const EditSession&) = delete;

  // False when no picture could be shown; the session does nothing then.
  bool Shown() const;
  // One frame; false once the editor is left (or its script is spent).
  bool Frame();
  // Carries out a request as if the editor's key had made it; false to leave.
  bool Do(EditorRequest request);
  // A test-play with the ball starting in cell instead of the start cell;
  // not one to keep as the solution.
  void PlayFrom(CellCoord cell);

  // The keys' controls, and the room they and any other controls edit.
  RoomEditor& Editor();
  EditedRoom& Room();
  // The last test-play, kept until the next: its room text and how it ended.
  struct Played {
    std::string text;
    TestPlayResult result;
    bool fromStart = true;  // false: from another cell (PlayFrom)
  };
  const Played* LastPlay() const;
  bool LastSaveFailed() const;
  // A click in the view, before the editor takes it: true when taken.
  std::function<bool(int x, int y, bool right)> onClick;
  // A left press in the view, at once: true when the caller takes it and
  // the hold that follows, which then neither turns the view nor clicks;
  // onHeld hears where the pointer is, the press first, a frame at a time.
  // Asked on the timer's tick: it only looks.
  std::function<bool(int x, int y)> onPress;
  std::function<void(int x, int y)> onHeld;

 private:
  class Frames;
  std::unique_ptr<Frames> frames_;
};

// g: the room as text reads; scene: its sprite banks loaded, everything
// else of it the session's own (given back at the end).
EditResult RunEditSession(Machine& machine, RoomDocument& doc, const std::string& text,
                          GameState& g, PlayScene& scene, const TestPlayer& player);

}  // namespace qrk
