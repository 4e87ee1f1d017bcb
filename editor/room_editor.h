#pragma once
// The editor's controls over the room being edited (EditedRoom): the view
// turned, the cell cursor and what is selected, the block in hand, the
// prompt or question open and the status text. Driven by the same input as
// a play-test (keys as the BIOS delivers them, clicks in the view); what
// needs the files or the screen it asks its caller for.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/edited_room.h"
#include "editor/room_edit.h"
#include "editor/text_field.h"
#include "platform/keyboard_buffer.h"
#include "room/cell_bytes.h"
#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

// What the editor asks its caller to do after a key.
enum class EditorRequest : uint8_t {
  kNone,
  kSave,            // write Text() to the file, unless it changed on disk
  kSaveAnyway,      // write it even so
  kTestPlay,        // play the room as Text() reads
  kTestPlayHere,    // the same with the ball starting in the cursor cell
  kKeepPlay,        // write the last test-play's recording as the solution, unless one is there
  kKeepPlayAnyway,  // write it even so
  kLeave,           // end the editor
};

// A block kind (1 to 15) in a few words, as KindName of room/ says it (the
// page's editor asks by this name).
std::string KindWords(int kind);

struct TileSelection {
  Face wall;
  int row, column;
};

class RoomEditor;

// The key names of an EditorKey's keys, the ranges spelt out.
std::vector<std::string> KeyNames(std::string_view keys);

// A key of the editor's, or keys that do one thing: the one table of
// them, which the keys are dispatched by and which writes the F1 help and
// the README's key table.
struct EditorKey {
  // As a script names them ("I", "Ctrl+Z", "F2"); "1..9" stands for the
  // keys from 1 to 9; ", " parts them as the README writes them. Letters
  // are either case.
  std::string_view keys;
  std::string_view help;                          // the F1 help's text, '\n' between its lines
  std::string_view does;                          // the README's words
  EditorRequest (RoomEditor::*act)(BiosKey key);  // null: the mouse's, not a key
};

class RoomEditor {
 public:
  // The controls over room, whose state holds the view of the first frame.
  RoomEditor(EditedRoom& room, std::string fileName);

  static std::span<const EditorKey> Keys();
  // The F1 help, a screen line each.
  static std::vector<std::string> HelpLines();

  EditorRequest Key(BiosKey key);
  // A click in the view: the left button selects what is seen under the
  // pointer, the right one the cell in front of it.
  void Click(int x, int y, bool right);
  // The cell, or the wall tile (and the cell in front of it), selected as
  // a click would select it.
  void Select(CellCoord c);
  void Select(TileSelection t);
  // Turns the view by the pending rotation, as a frame of the play loop.
  void UpdateView();

  // What the caller did with a request.
  void Saved(const std::string& onDisk);
  void SaveFailed(const std::string& why);
  void ChangedOnDisk();   // the file is not what was opened: ask first
  void SolutionExists();  // a solution file is there: ask before replacing it
  void CloseRequested();
  bool LeavingAfterSave() const { return leaveAfterSave_; }
  // A message on the status line, until the next key.
  void Say(std::string message);

  const EditedRoom& Room() const { return room_; }
  const std::string& Text() const { return room_.Text(); }
  bool Unsaved() const { return room_.Unsaved(); }
  const GameState& State() const { return g_; }
  GameState& State() { return g_; }
  CellCoord Cursor() const { return cursor_; }
  const std::optional<TileSelection>& Tile() const { return tile_; }
  // The group to show as a gem: the selected block's, or in an empty cell
  // the group new blocks get.
  uint8_t GemGroup() const;
  bool HelpShown() const { return help_; }
  // Cells drawn marked over the room until other marks replace them (the
  // blocks a search never hit, for the page), none by default.
  void Mark(std::vector<CellCoord> cells) {
    marked_ = std::move(cells);
    changed_ = true;
  }
  const std::vector<CellCoord>& Marked() const { return marked_; }

  // The status lines: what is selected, what it does, and the room as a
  // whole (its blocks, the check's warnings, the last message).
  std::array<std::string, 3> StatusLines() const;
  // The header values, one a line.
  std::vector<std::string> HeaderLines() const;
  // The prompt or question open, empty when none: the question, or the
  // prompt's label and its text.
  std::string PromptLine() const;
  // The prompt's label ("Group (4 to 31): "), its field and why the last
  // value entered was refused; null when no prompt is open.
  const TextField* PromptField() const { return prompt_ ? &prompt_->field : nullptr; }
  std::string PromptLabel() const;
  std::string PromptComplaint() const { return prompt_ ? prompt_->complaint : std::string(); }

  // True once after anything shown has changed, by these controls or
  // others over the same room.
  bool TakeChanged();

 private:
  enum class Question : uint8_t { kNone, kLeave, kOverwrite, kReplaceSolution };
  // A header value typed, or (without a header) the group, and why the
  // value Enter was last pressed on cannot be taken.
  struct Prompt {
    std::optional<RoomField> header;
    TextField field;
    std::string complaint;
  };

  EditorRequest PromptKey(BiosKey key);
  EditorRequest QuestionKey(BiosKey key);
  void OpenPrompt(std::optional<RoomField> header);
  void AcceptPrompt();

  // The keys' acts, as the table names them.
  EditorRequest TurnKey(BiosKey key);
  EditorRequest CursorKey(BiosKey key);
  EditorRequest KindKey(BiosKey key);
  EditorRequest EmptyKey(BiosKey key);
  EditorRequest ItemKey(BiosKey key);
  EditorRequest GroupKey(BiosKey key);
  EditorRequest BrushKey(BiosKey key);
  EditorRequest StartKey(BiosKey key);
  EditorRequest TileKey(BiosKey key);
  EditorRequest HeaderKey(BiosKey key);
  EditorRequest UndoKey(BiosKey key);
  EditorRequest SaveKey(BiosKey key);
  EditorRequest TestPlayKey(BiosKey key);
  EditorRequest KeepPlayKey(BiosKey key);
  EditorRequest HelpKey(BiosKey key);
  EditorRequest LeaveKey(BiosKey key);

  void MoveCursor(int screenAxis, int sign);
  void SelectCell(CellCoord c);
  void NextTile();
  void SetKind(int kind);
  void ClearCell();
  void ToggleItem();
  void StepGroup(int step);
  void SetGroup(int group);
  void PlaceBrush();
  void ToggleTile();
  void Undo(bool redo);
  // After an edit: says why it could not be written, if it changed the
  // room and could not.
  void Edited(bool changed);

  int CursorIndex() const { return CellIndex(cursor_.x, cursor_.y, cursor_.z); }

  EditedRoom& room_;
  GameState& g_;
  std::string fileName_;
  CellCoord cursor_{0, 0, 0};
  std::optional<TileSelection> tile_;
  // The last block placed or changed: Enter places it again, and a kind
  // typed in an empty cell takes its group.
  int brushKind_ = kPlainKind;
  int brushGroup_ = 12;
  std::optional<Prompt> prompt_;
  Question question_ = Question::kNone;
  bool leaveAfterSave_ = false;
  bool help_ = false;
  std::vector<CellCoord> marked_;
  std::string message_;
  bool changed_ = true;
  uint64_t revisionShown_ = 0;
};

}  // namespace qrk
