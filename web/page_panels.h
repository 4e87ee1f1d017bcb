#pragma once
// The page's panels as a controller over the editor's room: a block of a
// kind, group and item placed in a cell, a cell emptied, the item and the
// group of the block at the cursor, a wall tile opened or closed, a header
// value typed in its field, and the mouse as voxel editors have it (a click
// on a face puts the block in hand in the cell in front of it).
#include <string>

#include "editor/room_editor.h"
#include "room/game_state.h"

namespace qrk {

// The block in hand: a kind from 1 to 15, 0 to empty cells, or none
// (kSelectOnly) to select with the mouse as the native editor does.
struct PanelTool {
  static constexpr int kSelectOnly = -1;
  int kind = kSelectOnly;
  int group = 12;
  bool item = false;
};

// The cell holds the tool's block (or is emptied), and is selected.
void PlaceTool(RoomEditor& editor, CellCoord cell, const PanelTool& tool);
void SetItemAtCursor(RoomEditor& editor, bool item);
void SetGroupAtCursor(RoomEditor& editor, int group);
void SetWallTile(RoomEditor& editor, TileSelection tile, bool open);

// The header values in the order of the file.
enum class HeaderField : uint8_t { kName, kNameColour, kBallRadius, kBounceFactor, kPushStrength };
// The value typed in its field: empty when taken, otherwise why not (the
// room is left as it was).
std::string SetHeaderField(RoomEditor& editor, HeaderField field, const std::string& text);

// A click in the view with the tool in hand; false when it is the native
// editor's to take (the select tool, or nothing under the pointer).
bool ClickWithTool(RoomEditor& editor, const PanelTool& tool, int x, int y, bool right);

}  // namespace qrk
