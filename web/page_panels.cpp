#include "web/page_panels.h"

#include "editor/picking.h"
#include "render/cells.h"
#include "room/room_geometry.h"
#include "sim/cell_codes.h"
#include "sim/wall_tiles.h"

namespace qrk {

namespace {

int CursorCell(const RoomEditor& editor) {
  const CellCoord c = editor.Cursor();
  return CellIndex(c.x, c.y, c.z);
}

// An edit that could not be written into the text is said, as the keys'.
void Said(Panels p) {
  if (!p.room.WriteProblem().empty()) p.editor.Say("cannot be written: " + p.room.WriteProblem());
}

// The cell a block goes in for what is under the pointer: in front of the
// block face or the wall tile; none for nothing, or a face on the wall.
std::optional<CellCoord> TargetOf(const Pick& pick) {
  if (pick.kind == Pick::Kind::kNothing) return std::nullopt;
  if (pick.kind == Pick::Kind::kWallTile) return pick.cell;
  const CellCoord across = CellAcross(pick.cell, FaceBit(pick.face));
  if (!InRoom(across.x, across.y, across.z)) return std::nullopt;
  return across;
}

}  // namespace

void PlaceTool(Panels p, CellCoord cell, const PanelTool& tool) {
  if (!InRoom(cell.x, cell.y, cell.z)) return;
  p.editor.Select(cell);
  if (tool.kind == PanelTool::kSelectOnly) return;
  const int i = CellIndex(cell.x, cell.y, cell.z);
  if (tool.kind == 0) {
    p.room.Empty(i);
  } else {
    p.room.PlaceBlock(i, tool.kind, tool.group, tool.item);
  }
  Said(p);
}

void SetItemAtCursor(Panels p, bool item) {
  p.room.SetItem(CursorCell(p.editor), item);
  Said(p);
}

void SetGroupAtCursor(Panels p, int group) {
  p.room.SetGroup(CursorCell(p.editor), group);
  Said(p);
}

void SetStartAtCursor(Panels p) {
  p.room.SetStart(p.editor.Cursor());
  Said(p);
}

void SetWallTile(Panels p, TileSelection tile, bool open) {
  p.editor.Select(tile);
  if (!p.editor.Tile()) return;
  p.room.SetWallTile(WallTileIndex(tile.wall, tile.row, tile.column), open);
  Said(p);
}

std::string SetHeaderField(Panels p, RoomField header, const std::string& text) {
  std::string why;
  if (!p.room.SetHeader(header, text, why)) return why;
  return p.room.WriteProblem().empty() ? "" : "cannot be written: " + p.room.WriteProblem();
}

bool ClickWithTool(Panels p, const PanelTool& tool, int x, int y, bool right) {
  if (tool.kind == PanelTool::kSelectOnly) return false;
  const Pick pick = PickAt(p.room.State(), x, y);
  if (pick.kind == Pick::Kind::kNothing) return false;
  if (right || tool.kind == 0) {
    // The block clicked is emptied; a wall tile is the native editor's.
    if (pick.kind != Pick::Kind::kBlockFace) return false;
    PlaceTool(p, pick.cell, PanelTool{0});
    return true;
  }
  if (const auto target = TargetOf(pick)) {
    PlaceTool(p, *target, tool);
  } else {
    p.editor.Say("that face is on the wall");
  }
  return true;
}

bool PressWithTool(const Panels& p, const PanelTool& tool, int x, int y, PanelDrag& drag) {
  if (tool.kind <= 0) return false;
  const Pick pick = PickAt(p.room.State(), x, y);
  const auto target = TargetOf(pick);
  if (!target) return false;
  const int16_t at[3] = {target->x, target->y, target->z};
  drag = {FaceAxis(pick.face), at[FaceAxis(pick.face)], std::nullopt};
  return true;
}

void HeldWithTool(Panels p, const PanelTool& tool, int x, int y, PanelDrag& drag) {
  const auto target = TargetOf(PickAt(p.room.State(), x, y));
  if (!target || target == drag.last) return;
  const int16_t at[3] = {target->x, target->y, target->z};
  if (at[drag.axis] != drag.at) return;
  drag.last = target;
  PlaceTool(p, *target, tool);
}

}  // namespace qrk
