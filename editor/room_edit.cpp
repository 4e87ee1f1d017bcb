/*
 * Reads and writes one room field at a time by its RoomField and index, and builds undo and redo
 * on that. Do records the value before and after, and Undo and Redo move the same edit between two
 * stacks and write one of the two values back. Edits hold whole values, not differences, so a
 * field changed outside Do would be overwritten by a later undo.
 */
#include "editor/room_edit.h"

#include "room/room_file_reader.h"
#include "sim/cell_codes.h"

namespace qrk {

FieldValue ValueOf(const GameState& g, RoomField field, int index) {
  // Members the field does not use keep their defaults, which lets the comparison in Do look at
  // the whole value.
  FieldValue v;
  switch (field) {
    case RoomField::kCell:
      v.code = g.cellCodes[index];
      v.group = g.cellGroups[index];
      break;
    case RoomField::kWallTile:
      v.mark = g.wallMarks[index];
      break;
    case RoomField::kName:
      v.text = std::string(g.roomName.View());
      break;
    case RoomField::kNameColour:
      v.whole = g.nameColour;
      break;
    case RoomField::kStartCell:
      v.cell = g.ballCell;
      break;
    case RoomField::kBallRadius:
      v.whole = g.ballRadius;
      break;
    case RoomField::kBounceFactor:
      v.real = g.bounceFactor;
      break;
    case RoomField::kPushStrength:
      v.real = g.pushStrength;
      break;
  }
  return v;
}

void SetValue(GameState& g, RoomField field, int index, const FieldValue& v) {
  switch (field) {
    case RoomField::kCell:
      g.cellCodes[index] = v.code;
      g.cellGroups[index] = v.group;
      // Counted afresh, so the number is right whether the edit, undo or redo adds, removes or
      // replaces a block.
      g.blocksLeft = static_cast<uint16_t>(CountBlocks(g.cellCodes));
      break;
    case RoomField::kWallTile:
      g.wallMarks[index] = v.mark;
      break;
    case RoomField::kName:
      g.roomName.Assign(v.text);
      break;
    case RoomField::kNameColour:
      g.nameColour = static_cast<uint8_t>(v.whole);
      break;
    case RoomField::kStartCell:
      g.ballCell = v.cell;
      g.ballPos = StartCellCentre(v.cell);
      break;
    case RoomField::kBallRadius:
      g.ballRadius = static_cast<uint8_t>(v.whole);
      break;
    case RoomField::kBounceFactor:
      g.bounceFactor = v.real;
      break;
    case RoomField::kPushStrength:
      g.pushStrength = v.real;
      break;
  }
}

bool EditHistory::Do(GameState& g, RoomField field, int index, const FieldValue& value) {
  RoomEdit edit{field, index, ValueOf(g, field, index), value};
  if (edit.before == edit.after) return false;
  SetValue(g, field, index, value);
  done_.push_back(std::move(edit));
  // After edits A and B, an undo of B and a new edit C, done_ holds A and C, and B is gone.
  undone_.clear();
  return true;
}

const RoomEdit* EditHistory::Undo(GameState& g) {
  if (done_.empty()) return nullptr;
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  const RoomEdit& e = undone_.back();
  SetValue(g, e.field, e.index, e.before);
  // The pointer leads into the vector and holds until the next call of Do, Undo or Redo.
  return &e;
}

const RoomEdit* EditHistory::Redo(GameState& g) {
  if (undone_.empty()) return nullptr;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  const RoomEdit& e = done_.back();
  SetValue(g, e.field, e.index, e.after);
  return &e;
}

}  // namespace qrk
