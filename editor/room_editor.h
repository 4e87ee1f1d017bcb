#pragma once
// The room being edited: its room fields and its view in one GameState,
// the text of its file, the cell cursor and what is selected, the history
// of edits, and the prompt or question open. Driven by the same input as
// a play-test (keys as the BIOS delivers them, clicks in the view); what
// needs the files or the screen it asks its caller for.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/room_edit.h"
#include "platform/keyboard_buffer.h"
#include "room/game_state.h"
#include "room/room_geometry.h"

namespace qrk {

// What the editor asks its caller to do after a key.
enum class EditorRequest : uint8_t {
  kNone,
  kSave,            // write Text() to the file, unless it changed on disk
  kSaveAnyway,      // write it even so
  kTestPlay,        // play the room as Text() reads
  kKeepPlay,        // write the last test-play's recording as the solution, unless one is there
  kKeepPlayAnyway,  // write it even so
  kLeave,           // end the editor
};

// A block kind (1 to 15) in a few words: "plain block", "tough block, 3
// hits".
std::string KindWords(int kind);

struct TileSelection {
  Face wall;
  int row, column;
};

class RoomEditor {
 public:
  // g holds the room as text reads and the view of the first frame; the
  // editor changes both. onDisk: the file's bytes, empty for a new file.
  RoomEditor(GameState& g, std::string text, std::string onDisk, std::string fileName);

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

  // The room file as the room now stands: the opened text with every
  // change rewritten into it, the rest of it byte for byte.
  const std::string& Text() const { return text_; }
  bool Unsaved() const { return text_ != onDisk_; }
  const GameState& State() const { return g_; }
  GameState& State() { return g_; }
  CellCoord Cursor() const { return cursor_; }
  const std::optional<TileSelection>& Tile() const { return tile_; }
  // The group to show as a gem: the selected block's, or in an empty cell
  // the group new blocks get.
  uint8_t GemGroup() const;
  bool HelpShown() const { return help_; }

  // The status lines: what is selected, what it does, and the room as a
  // whole (its blocks, the check's warnings, the last message).
  std::array<std::string, 3> StatusLines() const;
  // The header values, one a line.
  std::vector<std::string> HeaderLines() const;
  // The prompt or question open, empty when none.
  std::string PromptLine() const;

  // True once after anything shown has changed.
  bool TakeChanged();

 private:
  enum class Question : uint8_t { kNone, kLeave, kOverwrite, kReplaceSolution };
  enum class PromptField : uint8_t {
    kName,
    kNameColour,
    kBallRadius,
    kBounceFactor,
    kPushStrength,
    kGroup,
  };
  struct Prompt {
    PromptField field;
    std::string text;
  };

  EditorRequest PromptKey(BiosKey key);
  EditorRequest QuestionKey(BiosKey key);
  EditorRequest CommandKey(BiosKey key);
  void ScanKey(ScanCode scan);
  void CharacterKey(uint8_t c);
  void OpenPrompt(PromptField field);
  void AcceptPrompt();

  void MoveCursor(int screenAxis, int sign);
  void SelectCell(CellCoord c);
  void NextTile();
  void SetKind(int kind);
  void ClearCell();
  void ToggleItem();
  void StepGroup(int step);
  void SetGroup(uint8_t group);
  void PlaceBrush();
  void ToggleTile();
  void SetStart();
  void Undo(bool redo);

  bool Edit(RoomField field, int index, const FieldValue& value);
  void RoomChanged();
  int CursorIndex() const { return CellIndex(cursor_.x, cursor_.y, cursor_.z); }

  GameState& g_;
  std::string base_;    // the text the changes are rewritten into
  std::string text_;    // that text with the changes
  std::string onDisk_;  // what the file holds, as far as we know
  std::string fileName_;
  std::vector<std::string> warnings_;
  EditHistory history_;
  CellCoord cursor_{0, 0, 0};
  std::optional<TileSelection> tile_;
  // The last block placed or changed: Enter places it again, and a kind
  // typed in an empty cell takes its group.
  uint8_t brushCode_ = 193;
  uint8_t brushGroup_ = 12 * 8;
  std::optional<Prompt> prompt_;
  Question question_ = Question::kNone;
  bool leaveAfterSave_ = false;
  bool help_ = false;
  std::string message_;
  bool changed_ = true;
};

}  // namespace qrk
