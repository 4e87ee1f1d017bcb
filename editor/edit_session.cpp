#include "editor/edit_session.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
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
#include "room/room_file_rewriter.h"
#include "session/test_play.h"
#include "sim/cell_codes.h"

namespace qrk {

namespace {

struct Click {
  int16_t x, y;
  bool right;
};

struct Point {
  int16_t x, y;
};

// The editor's share of the timer tick: the mouse in the view and on the
// panel arrows, as the play-test's mouse control has it, with the clicks
// kept for the frame to pick. A left press that takesPress takes is held
// apart: its pointer positions are kept for the frame instead, and it
// neither turns the view nor clicks.
struct EditorTick {
  GameState& g;
  MouseUnit& mouse;
  MouseControl control{};
  std::vector<Click> clicks;
  TickVector previous{};
  const std::function<bool(int x, int y)>* takesPress = nullptr;
  std::vector<Point> held{};
  bool holding = false;
  bool leftWasHeld = false;
};

// Whether this tick's left button belongs to a press taken apart.
bool HeldApart(EditorTick& t, const MouseReport& r) {
  const bool pressed = r.left.held && !t.leftWasHeld;
  t.leftWasHeld = r.left.held;
  if (pressed && t.takesPress && *t.takesPress && (*t.takesPress)(r.left.pressX, r.left.pressY)) {
    t.holding = true;
    t.held.push_back({r.left.pressX, r.left.pressY});
  }
  if (!t.holding) return false;
  if (r.left.held) {
    t.held.push_back({t.mouse.mouseX, t.mouse.mouseY});
  } else {
    t.holding = false;
    t.control.dragTicksLeft = 0;
  }
  return true;
}

void EditorTickHandler(void* context) {
  EditorTick& t = *static_cast<EditorTick*>(context);
  if (t.g.mousePresent == 1) {
    const MouseReport r = ReadMouseReport(t.mouse);
    t.g.hoverArrow = 0;
    t.g.activeArrow = 0;
    SetCursorShape(t.mouse, PointerCursor);
    if (!HeldApart(t, r)) {
      const ViewClick click = ViewAreaTick(t.g, t.mouse, t.control, r, false);
      if (click != ViewClick::kNone) {
        t.clicks.push_back({t.mouse.mouseX, t.mouse.mouseY, click == ViewClick::kRight});
      }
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

// The room's text with the ball starting in another cell.
bool TextStartingAt(const GameState& g, const std::string& text, CellCoord cell, std::string& moved,
                    std::string& why) {
  if (!InRoom(cell.x, cell.y, cell.z) || IsBlock(g.cellCodes[CellIndex(cell.x, cell.y, cell.z)])) {
    why = "the cursor is in a block";
    return false;
  }
  auto scratch = std::make_unique<GameState>(g);
  FieldValue start;
  start.cell = cell;
  SetValue(*scratch, RoomField::kStartCell, 0, start);
  if (RewriteRoomText(text, *scratch, moved, why)) return true;
  why = "cannot be written: " + why;
  return false;
}

// The picture set up as a play-test sets it up, and given back at the end.
struct EditScreen {
  EditScreen(Machine& machine, const RoomDocument& doc, GameState& g, PlayScene& scene)
      : scene(scene) {
    StartDisplayUnit(scene.unit, machine);
    machine.GetBackend().SetCaption(Caption(doc));
    if (!EnterVgaMode(scene.unit)) {
      FreeSpriteBanks(scene.memory.banks);
      return;
    }
    shown = true;
    SetPalette(scene.unit, GamePalette);
    ReadyDrawPage(machine, scene);
    ResetMouse(scene.mouse, g);
    machine.Randomize();
    ReadyBackdrop(scene, g);
    SetUpPlay(machine, g, scene.mouse);
  }
  ~EditScreen() {
    if (!shown) return;
    LeaveVgaMode(scene.unit);
    ReleasePlayMemory(scene.memory);
  }
  EditScreen(const EditScreen&) = delete;
  EditScreen& operator=(const EditScreen&) = delete;

  PlayScene& scene;
  bool shown = false;
};

}  // namespace

class EditSession::Frames {
 public:
  Frames(EditSession& session, Machine& machine, RoomDocument& doc, GameState& g, PlayScene& scene,
         const std::string& text, const TestPlayer& player)
      : session_(session),
        machine_(machine),
        doc_(doc),
        scene_(scene),
        player_(player),
        screen_(machine, doc, g, scene),
        room_(g, text, doc.onDisk),
        editor_(room_, doc.name),
        tick_{g, scene.mouse, {}, {}, {}} {
    if (!screen_.shown) return;
    tick_.takesPress = &session_.onPress;
    tick_.previous = machine_.GetTickVector();
    machine_.SetTickVector(TickVector{&EditorTickHandler, &tick_});
    machine_.GetBackend().PlayStarted();
  }
  ~Frames() {
    if (screen_.shown) machine_.SetTickVector(tick_.previous);
  }

  bool Shown() const { return screen_.shown; }
  bool LastSaveFailed() const { return lastSaveFailed_; }
  RoomEditor& Editor() { return editor_; }
  EditedRoom& Room() { return room_; }
  const Played* LastPlay() const { return played_ ? &*played_ : nullptr; }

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
    for (const Point& p : std::exchange(tick_.held, {})) {
      if (session_.onHeld) session_.onHeld(p.x, p.y);
    }
    for (const Click& c : std::exchange(tick_.clicks, {})) {
      if (!session_.onClick || !session_.onClick(c.x, c.y, c.right)) {
        editor_.Click(c.x, c.y, c.right);
      }
    }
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
        PlayRoom();
        return true;
      case EditorRequest::kTestPlayHere:
        PlayRoom(editor_.Cursor());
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

  void PlayRoom(std::optional<CellCoord> from = std::nullopt) {
    Played played{editor_.Text(), {}, !from};
    std::string why;
    if (from && !TextStartingAt(editor_.State(), editor_.Text(), *from, played.text, why)) {
      editor_.Say("not played: " + why);
      return;
    }
    if (TestPlay(player_.console, machine_.GetBackend(), player_.settings, played.text,
                 played.result, why)) {
      if (played.result.how != PlayEnd::kEsc && played.result.picture) ShowPlayEnd(played.result);
      played_ = std::move(played);
      editor_.Say(played_->result.end + (from ? " from here" : " (R keeps)"));
    } else {
      editor_.Say("not played: " + why);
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
    ComposeTestPlayEnd(r.picture->pixels.data(), r.end, r.time, scene_.Frame());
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
    if (!played_->fromStart) return editor_.Say("not kept: a play from the cursor");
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

  // The solution replays the room as it was test-played: said first when
  // the file does not hold that room (yet), since the column beside the
  // room has space for few words. The solution is beside the room file.
  std::string KeptWords() const {
    const std::string kept =
        "kept " + std::filesystem::path(player_.solutionFile).filename().string();
    if (doc_.existed && played_->text == doc_.onDisk) return kept;
    return (played_->text == editor_.Text() ? "room unsaved; " : "room changed since; ") + kept;
  }

  EditSession& session_;
  Machine& machine_;
  RoomDocument& doc_;
  PlayScene& scene_;
  const TestPlayer& player_;
  std::optional<Played> played_;
  bool lastSaveFailed_ = false;
  EditScreen screen_;
  EditedRoom room_;
  RoomEditor editor_;
  EditorTick tick_;
  PointerLook shown_;
};

EditSession::EditSession(Machine& machine, RoomDocument& doc, const std::string& text, GameState& g,
                         PlayScene& scene, const TestPlayer& player)
    : frames_(std::make_unique<Frames>(*this, machine, doc, g, scene, text, player)) {}

EditSession::~EditSession() = default;

bool EditSession::Shown() const { return frames_->Shown(); }
bool EditSession::Frame() { return frames_->Frame(); }
bool EditSession::Do(EditorRequest request) { return frames_->Do(request); }
void EditSession::PlayFrom(CellCoord cell) { frames_->PlayRoom(cell); }
RoomEditor& EditSession::Editor() { return frames_->Editor(); }
EditedRoom& EditSession::Room() { return frames_->Room(); }
const EditSession::Played* EditSession::LastPlay() const { return frames_->LastPlay(); }
bool EditSession::LastSaveFailed() const { return frames_->LastSaveFailed(); }

EditResult RunEditSession(Machine& machine, RoomDocument& doc, const std::string& text,
                          GameState& g, PlayScene& scene, const TestPlayer& player) {
  EditSession session(machine, doc, text, g, scene, player);
  if (!session.Shown()) return {};
  while (session.Frame()) {
  }
  return {true, session.Editor().Unsaved(), session.LastSaveFailed()};
}

}  // namespace qrk
