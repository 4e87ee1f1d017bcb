#include "web/page_panels.h"

#include "editor/picking.h"
#include "render/cells.h"
#include "room/room_file_fields.h"
#include "sim/cell_codes.h"

namespace qrk {

namespace {

// The panels speak to the room through the editor's own keys, so that an
// edit made either way is the same edit.
void Type(RoomEditor& editor, uint8_t c) { editor.Key(BiosKey{c, ScanCode::kNone}); }
void Press(RoomEditor& editor, ScanCode scan) { editor.Key(BiosKey{0, scan}); }

char KindKey(int kind) { return static_cast<char>(kind <= 9 ? '0' + kind : 'A' + kind - 10); }

struct CellNow {
  bool block;
  int kind, group;
  bool item;
};

CellNow At(const RoomEditor& editor, CellCoord c) {
  const int i = CellIndex(c.x, c.y, c.z);
  const uint8_t code = editor.State().cellCodes[i];
  return {IsBlock(code), Kind(code), editor.State().cellGroups[i] / 8,
          IsBlock(code) && (code & kCarriesItemBit) != 0};
}

// The group prompt, typed: it sets the group of the block at the cursor,
// or in an empty cell that of the blocks to come.
void TypeGroup(RoomEditor& editor, int group) {
  Type(editor, 'G');
  for (int i = 0; i < 2; ++i) Type(editor, kBackspaceChar);
  for (char c : std::to_string(group)) Type(editor, static_cast<uint8_t>(c));
  Type(editor, kEnterChar);
}

}  // namespace

void PlaceTool(RoomEditor& editor, CellCoord cell, const PanelTool& tool) {
  if (tool.kind == PanelTool::kSelectOnly) return editor.Select(cell);
  editor.Select(cell);
  if (tool.kind == 0) return Type(editor, kEmptyCell);
  if (!At(editor, cell).block) TypeGroup(editor, tool.group);
  if (At(editor, cell).kind != tool.kind || !At(editor, cell).block) {
    Type(editor, static_cast<uint8_t>(KindKey(tool.kind)));
  }
  if (At(editor, cell).group != tool.group) TypeGroup(editor, tool.group);
  SetItemAtCursor(editor, tool.item);
}

void SetItemAtCursor(RoomEditor& editor, bool item) {
  const CellNow now = At(editor, editor.Cursor());
  if (now.block && now.item != item) Type(editor, kItemMarker);
}

void SetGroupAtCursor(RoomEditor& editor, int group) {
  if (group >= 4 && group <= 31) TypeGroup(editor, group);
}

void SetWallTile(RoomEditor& editor, TileSelection tile, bool open) {
  editor.Select(tile);
  if (!editor.Tile()) return;
  const bool now = editor.State().wallMarks[WallTileIndex(tile.wall, tile.row, tile.column)] != 0;
  if (now != open) Type(editor, kOpenTile);
}

std::string SetHeaderField(RoomEditor& editor, HeaderField field, const std::string& text) {
  const size_t longest = field == HeaderField::kName ? kRoomNameLength : 12;
  if (text.size() > longest) {
    return "at most " + std::to_string(longest) + " characters, please";
  }
  for (char c : text) {
    if (c < ' ' || c > '~') return "letters, digits and signs only, please";
  }
  Press(editor, static_cast<ScanCode>(static_cast<int>(ScanCode::kF2) + static_cast<int>(field)));
  for (size_t i = 0; i < kRoomNameLength; ++i) Type(editor, kBackspaceChar);
  for (char c : text) Type(editor, static_cast<uint8_t>(c));
  Type(editor, kEnterChar);
  if (editor.PromptLine().empty()) return {};
  const std::string why = editor.StatusLines()[2];
  Type(editor, kEscChar);
  return why;
}

bool ClickWithTool(RoomEditor& editor, const PanelTool& tool, int x, int y, bool right) {
  if (tool.kind == PanelTool::kSelectOnly) return false;
  const Pick pick = PickAt(editor.State(), x, y);
  if (pick.kind == Pick::Kind::kNothing) return false;
  if (right || tool.kind == 0) {
    // The block clicked is emptied; a wall tile is the native editor's.
    if (pick.kind != Pick::Kind::kBlockFace) return false;
    PlaceTool(editor, pick.cell, PanelTool{0});
    return true;
  }
  CellCoord target = pick.cell;  // in front of a wall tile
  if (pick.kind == Pick::Kind::kBlockFace) {
    target = CellAcross(pick.cell, FaceBit(pick.face));
    if (!InRoom(target.x, target.y, target.z)) {
      editor.Say("that face is on the wall");
      return true;
    }
  }
  PlaceTool(editor, target, tool);
  return true;
}

}  // namespace qrk
