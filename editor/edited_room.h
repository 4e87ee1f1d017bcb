#pragma once
// The room being edited, apart from any controls: its room fields in a
// GameState, the text of its file with every change rewritten into it,
// the history of edits, the check's warnings and whether it is saved.
// The editor's keys and the web page's panels are two controllers over
// it, so a room edited either way is the same room, byte for byte.
//
// Cells and wall tiles are named by their index (CellIndex,
// WallTileIndex), groups by their number (4 to 31), kinds as the file
// writes them (1 to 15). An edit returns true when the room changed;
// false when the value was already there or is not one the room can hold.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/room_edit.h"
#include "room/cell_bytes.h"
#include "room/game_state.h"
#include "room/room_file_fields.h"

namespace qrk {

// The longest number typed in a field, ample for any the file holds.
inline constexpr size_t kNumberFieldLength = 12;

// A header value as a field to type it in: its label, with the range of
// the values it takes where that is short to say, its longest text, and
// what it holds.
struct HeaderField {
  enum class Holds : uint8_t { kText, kByte, kReal };
  RoomField field;
  std::string_view label;
  size_t length;
  Holds holds;
};

// The header values in the order of the file.
inline constexpr HeaderField kHeaderFields[] = {
    {RoomField::kName, "Name", kRoomNameLength, HeaderField::Holds::kText},
    {RoomField::kNameColour, "Name colour (0 to 255)", kNumberFieldLength,
     HeaderField::Holds::kByte},
    {RoomField::kBallRadius, "Ball radius (0 to 255)", kNumberFieldLength,
     HeaderField::Holds::kByte},
    {RoomField::kBounceFactor, "Bounce factor", kNumberFieldLength, HeaderField::Holds::kReal},
    {RoomField::kPushStrength, "Push strength", kNumberFieldLength, HeaderField::Holds::kReal},
};
// How a header value is prompted for and checked; null for a field that is none.
const HeaderField* HeaderFieldOf(RoomField header);

class EditedRoom {
 public:
  // g holds the room as text reads (the view in it is the controllers');
  // onDisk: the file's bytes, empty for a new file.
  EditedRoom(GameState& g, std::string text, std::string onDisk);

  // The room file as the room now stands: the opened text with every
  // change rewritten into it, the rest of it byte for byte.
  const std::string& Text() const { return text_; }
  bool Unsaved() const { return text_ != onDisk_; }
  // The file now holds these bytes.
  void Saved(std::string onDisk) { onDisk_ = std::move(onDisk); }
  // qroomtool check's warnings for the room as Text() reads.
  const std::vector<std::string>& Warnings() const { return warnings_; }
  int Blocks() const { return g_.blocksLeft; }
  const GameState& State() const { return g_; }
  GameState& State() { return g_; }
  // Counts every change to the room, undo and redo too, so that a
  // controller sees what another did.
  uint64_t Revision() const { return revision_; }
  // Why the last change could not be rewritten into the text (which then
  // stays as it was); empty when it could.
  const std::string& WriteProblem() const { return writeProblem_; }

  // The cell holds exactly this block (kind 1 to 15), with or without an item.
  bool PlaceBlock(int cell, int kind, int group, bool item);
  // A block of the kind: a block there keeps its group and item, an empty
  // cell gets a block of group without one.
  bool SetKind(int cell, int kind, int group);
  bool Empty(int cell);
  bool SetItem(int cell, bool carries);  // false in an empty cell
  bool SetGroup(int cell, int group);    // false in an empty cell
  bool SetStart(CellCoord c);
  bool SetWallTile(int tile, bool open);
  // A header value (one of kHeaderFields) as typed: false, with why, when
  // the file cannot hold it; true when it is taken, changed or not.
  bool SetHeader(RoomField header, std::string_view text, std::string& why);
  // A header value as the prompt shows it.
  std::string HeaderText(RoomField header) const;
  // Why the text is not a value of the header, empty when it is; value
  // gets it.
  static std::string CheckHeader(RoomField header, std::string_view text, FieldValue& value);

  // The edit undone or redone; null when there is none.
  const RoomEdit* Undo();
  const RoomEdit* Redo();

  // What a cell holds: a block (of a kind, 0 when empty), its group and
  // whether it carries an item.
  bool IsBlockAt(int cell) const;
  int KindAt(int cell) const;
  int GroupAt(int cell) const { return GroupOf(g_.cellGroups[cell]); }
  bool ItemAt(int cell) const;

 private:
  bool Edit(RoomField field, int index, const FieldValue& value);
  void RoomChanged();

  GameState& g_;
  std::string base_;    // the text the changes are rewritten into
  std::string text_;    // that text with the changes
  std::string onDisk_;  // what the file holds, as far as we know
  std::vector<std::string> warnings_;
  std::string writeProblem_;
  EditHistory history_;
  uint64_t revision_ = 0;
};

}  // namespace qrk
