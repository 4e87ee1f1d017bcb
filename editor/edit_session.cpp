#include "editor/edit_session.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "display/palette.h"
#include "display/vga.h"
#include "editor/edited_room.h"
#include "editor/editor_frame.h"
#include "editor/room_editor.h"
#include "mouse/mouse.h"
#include "platform/machine.h"
#include "playtest/mouse_tick.h"
#include "playtest/play_scene.h"
#include "playtest/play_setup.h"
#include "room/game_state.h"
#include "session/test_play.h"

namespace qrk {

namespace {

struct Click {
  int16_t x, y;
  bool right;
};

// The editor's share of the timer tick: the mouse in the view and on the
// panel arrows, as the play-test's mouse control has it, with the clicks
// kept for the frame to pick.
struct EditorTick {
  GameState& g;
  MouseUnit& mouse;
  MouseControl control{};
  std::vector<Click> clicks;
  TickVector previous{};
};

void EditorTickHandler(void* context) {
  EditorTick& t = *static_cast<EditorTick*>(context);
  if (t.g.mousePresent == 1) {
    const MouseReport r = ReadMouseReport(t.mouse);
    t.g.hoverArrow = 0;
    t.g.activeArrow = 0;
    SetCursorShape(t.mouse, PointerCursor);
    const ViewClick click = ViewAreaTick(t.g, t.mouse, t.control, r, false);
    if (click != ViewClick::kNone) {
      t.clicks.push_back({t.mouse.mouseX, t.mouse.mouseY, click == ViewClick::kRight});
    }
    RotationArrowsTick(t.g, r, t.mouse.mouseX, t.mouse.mouseY, false);
  }
  if (t.previous.handler) t.previous.handler(t.previous.context);
}

// What of the mouse the picture shows; a change means a new picture.
struct PointerLook {
  int16_t x = 0, y = 0;
  uint8_t hoverArrow = 0, activeArrow = 0, keyArrow = 0;
  int16_t hotX = 0, hotY = 0;
  std::array<uint8_t, 256> shape{};
  bool operator==(const PointerLook&) const = default;
};

PointerLook LookOf(const GameState& g, MouseUnit& mouse) {
  ReadMouseState(mouse);
  return {mouse.mouseX, mouse.mouseY,       g.hoverArrow,       g.activeArrow,
          g.keyArrow,   mouse.current.hotX, mouse.current.hotY, mouse.current.pixels};
}

std::string Caption(const RoomDocument& doc) { return "qroomtool edit - " + doc.name; }

class Session {
 public:
  Session(Machine& machine, RoomDocument& doc, GameState& g, PlayScene& scene,
          const std::string& text, const TestPlayer& player)
      : machine_(machine),
        doc_(doc),
        scene_(scene),
        player_(player),
        room_(g, text, doc.onDisk),
        editor_(room_, doc.name),
        tick_{g, scene.mouse, {}, {}, {}} {}

  // Frames until the editor is left; true when changes were left unsaved.
  bool Run() {
    tick_.previous = machine_.GetTickVector();
    machine_.SetTickVector(TickVector{&EditorTickHandler, &tick_});
    machine_.GetBackend().PlayStarted();
    while (Frame()) {
    }
    machine_.SetTickVector(tick_.previous);
    return editor_.Unsaved();
  }

  bool LastSaveFailed() const { return lastSaveFailed_; }

 private:
  // One frame; false once the editor is left.
  bool Frame() {
    GameState& g = editor_.State();
    g.keyArrow = 0;
    if (machine_.GetBackend().CloseRequested()) {
      if (!editor_.Unsaved() || !machine_.GetBackend().DeclineClose()) return false;
      // The Esc that stands for the close is not a key of the editor's.
      machine_.Keyboard().Clear();
      editor_.CloseRequested();
    }
    while (machine_.KeyPressed()) {
      BiosKey key{machine_.ReadKey(), ScanCode::kNone};
      if (key.ascii == 0) key.scan = static_cast<ScanCode>(machine_.ReadKey());
      if (!Do(editor_.Key(key))) return false;
    }
    for (const Click& c : std::exchange(tick_.clicks, {})) editor_.Click(c.x, c.y, c.right);
    editor_.UpdateView();
    const PointerLook look = LookOf(g, scene_.mouse);
    if (editor_.TakeChanged() || look != shown_) {
      shown_ = look;
      ComposeEditorFrame(editor_, scene_.Frame());
      if (g.mousePresent == 1) DrawMouseCursor(scene_.mouse, scene_.unit.drawTarget);
    }
    PresentPage(scene_.unit);
    return !ScriptSpent();
  }

  // A script's run ends once everything it holds has been done, clicks
  // too, as a window's ends when it is closed. A window always has more.
  bool ScriptSpent() {
    Backend& backend = machine_.GetBackend();
    if (backend.FrameLimitReached()) return true;
    const bool clicksToCome = editor_.State().mousePresent == 1 &&
                              (machine_.Mouse().ReleasesWaiting() || !tick_.clicks.empty());
    return !backend.InputToCome() && !backend.PicturesToCome() && !machine_.KeyPressed() &&
           !clicksToCome;
  }

  // Carries out what the editor asked for; false to leave.
  bool Do(EditorRequest request) {
    switch (request) {
      case EditorRequest::kNone:
        return true;
      case EditorRequest::kLeave:
        return false;
      case EditorRequest::kSave:
      case EditorRequest::kSaveAnyway:
        return Save(request == EditorRequest::kSaveAnyway);
      case EditorRequest::kTestPlay:
      case EditorRequest::kTestPlayHere:
        PlayRoom(request == EditorRequest::kTestPlayHere);
        return true;
      case EditorRequest::kKeepPlay:
      case EditorRequest::kKeepPlayAnyway:
        KeepPlay(request == EditorRequest::kKeepPlayAnyway);
        return true;
    }
    return true;
  }

  bool Save(bool overwrite) {
    std::string error;
    switch (SaveRoomDocument(doc_, editor_.Text(), overwrite, error)) {
      case SaveResult::kSaved:
        lastSaveFailed_ = false;
        editor_.Saved(doc_.onDisk);
        return !editor_.LeavingAfterSave();
      case SaveResult::kChangedOnDisk:
        editor_.ChangedOnDisk();
        return true;
      case SaveResult::kFailed:
        lastSaveFailed_ = true;
        editor_.SaveFailed(error);
        return true;
    }
    return true;
  }

  // here: from the cursor cell, which only this play starts in.
  void PlayRoom(bool here) {
    Played played{editor_.Text(), {}, std::nullopt};
    std::string why;
    if (here) {
      played.from = editor_.Cursor();
      played.text = room_.TextStartingIn(*played.from, why);
      if (played.text.empty()) return editor_.Say("no test-play from here: " + why);
    }
    if (TestPlay(player_.console, machine_.GetBackend(), player_.settings, played.text,
                 played.result, why)) {
      if (played.result.how != PlayEnd::kEsc && played.result.picture) ShowPlayEnd(played.result);
      played_ = std::move(played);
      editor_.Say(played_->result.end + (played_->from ? " from here" : " (R keeps)"));
    } else {
      editor_.Say("no test-play: " + why);
    }
    machine_.GetBackend().SetCaption(Caption(doc_));
    // The play's clicks and keys were its own; the window shows the play's
    // last frame until the editor's is shown again.
    tick_.clicks.clear();
    shown_ = {};
  }

  // A play-test that ended by itself (cleared, the ball lost or at rest)
  // leaves its last page, with how it ended over it, until a key or a
  // click, so that the moment is seen; one the user ended (Esc, or the
  // window closed) comes straight back. The key only ends the wait.
  void ShowPlayEnd(const TestPlayResult& r) {
    ComposeTestPlayEnd(r.picture->pixels.data(), r.end, scene_.Frame());
    SetPalette(scene_.unit, r.picture->dac);
    tick_.clicks.clear();
    for (;;) {
      PresentPage(scene_.unit);
      if (machine_.GetBackend().CloseRequested() || !tick_.clicks.empty() || ScriptSpent()) break;
      if (machine_.KeyPressed()) {
        if (machine_.ReadKey() == 0) machine_.ReadKey();
        break;
      }
    }
    tick_.clicks.clear();
    SetPalette(scene_.unit, GamePalette);
  }

  // The recording of the last test-play as the solution file: never over
  // a file that is there unless the user says so.
  void KeepPlay(bool replace) {
    if (!played_) return editor_.Say("no test-play to keep (T plays)");
    // Its recording plays a room the file does not hold: the ball started
    // elsewhere.
    if (played_->from) return editor_.Say("not kept: not played from the start cell");
    RoomDocument solution{player_.solutionFile, false, {}};
    std::string error;
    switch (SaveRoomDocument(solution, played_->result.recording, replace, error)) {
      case SaveResult::kSaved:
        return editor_.Say(KeptWords());
      case SaveResult::kChangedOnDisk:
        return editor_.SolutionExists();
      case SaveResult::kFailed:
        return editor_.Say("not kept: " + error);
    }
  }

  // The solution replays the room as it was test-played: said when the
  // file does not hold that room (yet).
  std::string KeptWords() const {
    const std::string kept = "kept " + player_.solutionFile;
    if (doc_.existed && played_->text == doc_.onDisk) return kept;
    return kept + (played_->text == editor_.Text() ? "; room unsaved" : "; room changed since");
  }

  struct Played {
    std::string text;  // the room as test-played
    TestPlayResult result;
    std::optional<CellCoord> from;  // the cell it started in, when not the start cell
  };

  Machine& machine_;
  RoomDocument& doc_;
  PlayScene& scene_;
  const TestPlayer& player_;
  std::optional<Played> played_;
  bool lastSaveFailed_ = false;
  EditedRoom room_;
  RoomEditor editor_;
  EditorTick tick_;
  PointerLook shown_;
};

}  // namespace

EditResult RunEditSession(Machine& machine, RoomDocument& doc, const std::string& text,
                          GameState& g, PlayScene& scene, const TestPlayer& player) {
  EditResult result;
  StartDisplayUnit(scene.unit, machine);
  machine.GetBackend().SetCaption(Caption(doc));
  if (!EnterVgaMode(scene.unit)) {
    FreeSpriteBanks(scene.memory.banks);
    return result;
  }
  result.graphics = true;
  SetPalette(scene.unit, GamePalette);
  ReadyDrawPage(machine, scene);
  ResetMouse(scene.mouse, g);
  machine.Randomize();
  ReadyBackdrop(scene, g);
  SetUpPlay(machine, g, scene.mouse);
  {
    Session session(machine, doc, g, scene, text, player);
    result.unsaved = session.Run();
    result.saveFailed = session.LastSaveFailed();
  }
  LeaveVgaMode(scene.unit);
  ReleasePlayMemory(scene.memory);
  return result;
}

}  // namespace qrk
