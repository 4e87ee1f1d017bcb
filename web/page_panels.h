#pragma once
// The page's panels as a controller over the editor's room (EditedRoom),
// beside the editor's keys: a block of a kind, group and item placed in a
// cell, a cell emptied, the item and the group of the block at the cursor,
// a wall tile opened or closed, a header value typed in its field, and the
// mouse as voxel editors have it (a click on a face puts the block in hand
// in the cell in front of it). Each is one edit, undone as one.
#include <optional>
#include <string>

#include "editor/edited_room.h"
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

// The controls the panels act through: the room, and the editor's keys
// for the cursor and the status line.
struct Panels {
  EditedRoom& room;
  RoomEditor& editor;
};

// The cell holds the tool's block (or is emptied), and is selected.
void PlaceTool(Panels p, CellCoord cell, const PanelTool& tool);
void SetItemAtCursor(Panels p, bool item);
void SetGroupAtCursor(Panels p, int group);
void SetStartAtCursor(Panels p);
void SetWallTile(Panels p, TileSelection tile, bool open);
// A header value (one of kHeaderFields) as typed: empty when taken,
// otherwise why not (the room is left as it was).
std::string SetHeaderField(Panels p, RoomField header, const std::string& text);

// A click in the view with the tool in hand; false when it is the native
// editor's to take (the select tool, or nothing under the pointer).
bool ClickWithTool(Panels p, const PanelTool& tool, int x, int y, bool right);

// A drag with a block in hand fills the cells it passes over in one
// plane: that of the cell the press puts the block in, across the face
// (or wall) pressed on; each cell is one edit.
struct PanelDrag {
  int axis = 0;  // the plane: the cells whose coordinate on axis is at
  int16_t at = 0;
  std::optional<CellCoord> last;  // the cell filled last
};
// A left press with the tool in hand: true when it starts a drag (a block
// in hand, a face or tile under the pointer with a cell in front of it).
// It only looks, so that the timer's tick may ask it.
bool PressWithTool(const Panels& p, const PanelTool& tool, int x, int y, PanelDrag& drag);
// The pointer of that drag, the press first: the cell under it filled
// when it lies in the drag's plane.
void HeldWithTool(Panels p, const PanelTool& tool, int x, int y, PanelDrag& drag);

}  // namespace qrk
