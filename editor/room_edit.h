#pragma once
// Every change to the room as a command that can be undone: the field it
// changes and the value the field had before and has after. The history
// keeps all of them, without limit.
#include <cstdint>
#include <string>
#include <vector>

#include "room/game_state.h"

namespace qrk {

enum class RoomField : uint8_t {
  kCell,      // code and group of the cell at index
  kWallTile,  // the mark of the wall tile at index
  kName,
  kNameColour,
  kStartCell,
  kBallRadius,
  kBounceFactor,
  kPushStrength,
};

// The value of one field; only the members the field uses are set.
struct FieldValue {
  uint8_t code = 0;   // kCell
  uint8_t group = 0;  // kCell
  uint8_t mark = 0;   // kWallTile
  int32_t whole = 0;  // kNameColour, kBallRadius
  float real = 0;     // kBounceFactor, kPushStrength
  CellCoord cell{};   // kStartCell
  std::string text;   // kName
  bool operator==(const FieldValue&) const = default;
};

struct RoomEdit {
  RoomField field;
  int index = 0;  // the cell or the wall tile
  FieldValue before, after;
};

FieldValue ValueOf(const GameState& g, RoomField field, int index);
// Also keeps what follows from the field: blocksLeft from the cells, the
// ball's place from the start cell.
void SetValue(GameState& g, RoomField field, int index, const FieldValue& value);

class EditHistory {
 public:
  // Sets the field and keeps the edit; what was undone cannot be redone
  // after it. False, and nothing kept, when the value is already there.
  bool Do(GameState& g, RoomField field, int index, const FieldValue& value);
  // The edit undone or redone; null when there is none.
  const RoomEdit* Undo(GameState& g);
  const RoomEdit* Redo(GameState& g);

 private:
  std::vector<RoomEdit> done_;
  std::vector<RoomEdit> undone_;
};

}  // namespace qrk
