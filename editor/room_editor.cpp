#include "editor/room_editor.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "editor/picking.h"
#include "math3d/mat4.h"
#include "platform/headless/play_script.h"
#include "playtest/play_loop.h"
#include "render/ball_view.h"
#include "render/cells.h"
#include "render/faces.h"
#include "render/room_view.h"
#include "room/counted_text.h"
#include "room/number_text.h"
#include "room/room_file_fields.h"
#include "sim/cell_codes.h"
#include "sim/item_effects.h"
#include "sim/wall_tiles.h"

namespace qrk {

namespace {

// Indexed by Face, so the order must stay that of the enum.
constexpr std::string_view kWallNames[kFaceCount] = {"left wall (-x)", "right wall (+x)",
                                                     "ceiling (-y)",   "floor (+y)",
                                                     "near wall (-z)", "far wall (+z)"};

// A group by its number and what its item does; the picture adds its gem.
std::string GroupWords(uint8_t groupByte) {
  const int group = GroupOf(groupByte);
  return "group " + std::to_string(group) + ": " + std::string(ItemEffectName(group));
}

std::string CellWords(CellCoord c) {
  return "x" + std::to_string(c.x) + " y" + std::to_string(c.y) + " z" + std::to_string(c.z);
}

// The room direction that runs most nearly along a direction of the view
// (0 x to the right, 1 y down, 2 z away from the eye), with sign.
Face FaceAlongView(const GameState& g, int viewAxis, int sign) {
  const Vec3& c0 = g.roomCorners[0];
  // The edges from corner 0 to corners 1, 4 and 3 are the room's x, y and z axes as they now lie
  // in the view. If the z edge is (200, 0, 0) and the x edge is (0, 0, -200), a step to the right
  // (axis 0, sign +1) scores 200 for +z, -200 for -z and 0 for both x faces, so +z is chosen.
  const Vec3 axes[3] = {g.roomCorners[1], g.roomCorners[4], g.roomCorners[3]};
  Face best = kMinusX;
  float bestDot = 0;
  for (Face f : kFaces) {
    Vec3 d{};
    Vec3Sub(d, axes[FaceAxis(f)], c0);
    const float along = viewAxis == 0 ? d.x : viewAxis == 1 ? d.y : d.z;
    const float dot = (IsPlusFace(f) ? along : -along) * static_cast<float>(sign);
    // kMinusX is taken whatever its score, so that bestDot starts from a real one; on a tie the
    // earlier face stays.
    if (f == kMinusX || dot > bestDot) {
      best = f;
      bestDot = dot;
    }
  }
  return best;
}

// What a key of the table stands for: its character (a letter in upper
// case), or for a special key its scan code.
std::optional<BiosKey> TableKey(std::string_view name) {
  if (name.size() == 1) return BiosKey{static_cast<uint8_t>(name[0]), ScanCode::kNone};
  return NamedKey(name);
}

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

bool Matches(BiosKey key, BiosKey tableKey) {
  if (tableKey.ascii != 0) return Upper(key.ascii) == tableKey.ascii;
  return key.ascii == 0 && key.scan == tableKey.scan;
}

// Whether key is one of the keys an entry names.
bool EntryTakes(const EditorKey& entry, BiosKey key) {
  if (!entry.act) return false;
  for (const std::string& name : KeyNames(entry.keys)) {
    const std::optional<BiosKey> k = TableKey(name);
    if (k && Matches(key, *k)) return true;
  }
  return false;
}

constexpr size_t kHelpColumn = 20;  // the F1 help's second column

// Why a key for the cursor cell does nothing while a tile is selected.
constexpr char kTileSelectedWords[] = "a wall tile is selected (Tab to leave)";

}  // namespace

std::string KindWords(int kind) { return KindName(kind); }

std::vector<std::string> KeyNames(std::string_view keys) {
  std::vector<std::string> names;
  size_t i = 0;
  while (i < keys.size()) {
    const size_t end = std::min(keys.find(' ', i), keys.size());
    std::string_view word = keys.substr(i, end - i);
    i = end + 1;
    if (word.size() > 1 && word.back() == ',') word.remove_suffix(1);
    const size_t dots = word.find("..");
    // A range, of characters (1..9) or of function keys (F2..F6); ".." alone is a key.
    if (dots == std::string_view::npos || word.size() == 2) {
      if (!word.empty()) names.emplace_back(word);
      continue;
    }
    const std::string_view from = word.substr(0, dots), to = word.substr(dots + 2);
    if (from.size() == 1) {
      for (char c = from[0]; c <= to[0]; ++c) names.emplace_back(1, c);
      continue;
    }
    const int first = std::stoi(std::string(from.substr(1))),
              last = std::stoi(std::string(to.substr(1)));
    for (int k = first; k <= last; ++k) {
      names.push_back("F" + std::to_string(k));
    }
  }
  return names;
}

std::span<const EditorKey> RoomEditor::Keys() {
  static constexpr EditorKey kKeys[] = {
      {"Up Down Left Right Home PgDn Ins", "arrows Home PgDn Ins  turn the view",
       "turn the view (or drag, or hold a panel arrow)", &RoomEditor::TurnKey},
      {"I K J L, U N", "I J K L  cursor up left down right\nU N      cursor away, near",
       "move the cursor up, down, left, right on the screen, away, near", &RoomEditor::CursorKey},
      {"1..9, A..F", "1-9 A-F  block kind", "a block of that kind in the cursor cell",
       &RoomEditor::KindKey},
      {"0 . Del", ". 0 Del  empty", "empty the cell", &RoomEditor::EmptyKey},
      {"'", "'        item", "the block carries an item, or not", &RoomEditor::ItemKey},
      {"+ = -, G", "+ - G    group", "the next, the previous group; type a group",
       &RoomEditor::GroupKey},
      {"Enter", "Enter  block again", "the last block again", &RoomEditor::BrushKey},
      {"S", "S  start cell", "the start cell here", &RoomEditor::StartKey},
      {"Tab, Space #", "Tab      wall tiles\nSpace #  open/close",
       "select the wall tiles beside the cell; open or close one", &RoomEditor::TileKey},
      {"F2..F6", "F2-F6    name colour radius bounce push",
       "name, name colour, ball radius, bounce factor, push strength", &RoomEditor::HeaderKey},
      {"Ctrl+Z Ctrl+Y", "Ctrl+Z  undo\nCtrl+Y  redo", "undo, redo, without limit",
       &RoomEditor::UndoKey},
      {"Ctrl+S", "Ctrl+S  save", "save", &RoomEditor::SaveKey},
      {"T", "T  test-play",
       "test-play; `Esc` comes back, and so does a key after a play that ended by itself",
       &RoomEditor::TestPlayKey},
      {"Ctrl+T", "Ctrl+T  test-play from the cursor",
       "test-play with the ball starting in the cursor cell, for that play only (`R` does not "
       "keep it)",
       &RoomEditor::TestPlayKey},
      {"R", "R  keep as solution",
       "keep the last test-play as the room's solution file (`room.txt`: `room.solution`)",
       &RoomEditor::KeepPlayKey},
      {"F1 ?", "F1 ?  this help", "the keys on the screen", &RoomEditor::HelpKey},
      {"Esc", "Esc  leave", "leave (asks first when changes are not saved)", &RoomEditor::LeaveKey},
      {"left, right click", "drag  turn the view\nleft click  select\nright  cell in front",
       "select the block or far-wall tile under the pointer; the cell in front of it", nullptr},
  };
  return kKeys;
}

std::vector<std::string> RoomEditor::HelpLines() {
  std::vector<std::string> items;
  for (const EditorKey& k : Keys()) {
    for (size_t i = 0; i <= k.help.size();) {
      const size_t end = std::min(k.help.find('\n', i), k.help.size());
      items.emplace_back(k.help.substr(i, end - i));
      i = end + 1;
    }
  }
  // Two short ones share a line, in two columns.
  std::vector<std::string> lines;
  for (size_t i = 0; i < items.size(); ++i) {
    std::string line = items[i];
    if (i + 1 < items.size() && line.size() < kHelpColumn && items[i + 1].size() <= kHelpColumn) {
      line.resize(kHelpColumn, ' ');
      line += items[++i];
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

RoomEditor::RoomEditor(EditedRoom& room, std::string fileName)
    : room_(room), g_(room.State()), fileName_(std::move(fileName)) {
  // Hidden blocks show as a grey gem shows them, so that they can be seen
  // to be edited; nothing here ticks, so blinking blocks stay shown.
  g_.revealTimer = 1;
  revisionShown_ = room_.Revision();
  if (const auto c = g_.ballCell; InRoom(c.x, c.y, c.z)) cursor_ = c;
}

bool RoomEditor::TakeChanged() {
  if (room_.Revision() != revisionShown_) {
    revisionShown_ = room_.Revision();
    changed_ = true;
  }
  return std::exchange(changed_, false);
}

void RoomEditor::Say(std::string message) {
  message_ = std::move(message);
  changed_ = true;
}

// --- keys ---

EditorRequest RoomEditor::Key(BiosKey key) {
  changed_ = true;
  message_.clear();
  if (prompt_) return PromptKey(key);
  if (question_ != Question::kNone) return QuestionKey(key);
  for (const EditorKey& k : Keys()) {
    if (EntryTakes(k, key)) return (this->*k.act)(key);
  }
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::TurnKey(BiosKey key) {
  HandleSpecialKey(g_, key.scan);
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::CursorKey(BiosKey key) {
  switch (Upper(key.ascii)) {
    case 'J':
      MoveCursor(0, -1);
      break;
    case 'L':
      MoveCursor(0, +1);
      break;
    case 'I':
      MoveCursor(1, -1);
      break;
    case 'K':
      MoveCursor(1, +1);
      break;
    case 'U':
      MoveCursor(2, +1);
      break;
    default:
      MoveCursor(2, -1);
      break;
  }
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::KindKey(BiosKey key) {
  // The key is the kind's character in a room file.
  SetKind(Kind(CellCodeOf(static_cast<char>(Upper(key.ascii)), ' ')));
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::EmptyKey(BiosKey) {
  ClearCell();
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::ItemKey(BiosKey) {
  ToggleItem();
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::GroupKey(BiosKey key) {
  if (Upper(key.ascii) == 'G') {
    OpenPrompt(std::nullopt);
  } else {
    StepGroup(key.ascii == '-' ? -1 : +1);
  }
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::BrushKey(BiosKey) {
  PlaceBrush();
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::StartKey(BiosKey) {
  Edited(room_.SetStart(cursor_));
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::TileKey(BiosKey key) {
  if (key.ascii == kTabChar) {
    NextTile();
  } else {
    ToggleTile();
  }
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::HeaderKey(BiosKey key) {
  OpenPrompt(kHeaderFields[static_cast<int>(key.scan) - static_cast<int>(ScanCode::kF2)].field);
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::UndoKey(BiosKey key) {
  Undo(key.ascii == CtrlKey('Y').ascii);
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::SaveKey(BiosKey) {
  leaveAfterSave_ = false;
  if (Unsaved()) return EditorRequest::kSave;
  Say("no changes to save");
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::TestPlayKey(BiosKey key) {
  return key.ascii == CtrlKey('T').ascii ? EditorRequest::kTestPlayHere : EditorRequest::kTestPlay;
}

EditorRequest RoomEditor::KeepPlayKey(BiosKey) { return EditorRequest::kKeepPlay; }

EditorRequest RoomEditor::HelpKey(BiosKey) {
  help_ = !help_;
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::LeaveKey(BiosKey) {
  if (help_) {
    help_ = false;
    return EditorRequest::kNone;
  }
  if (!Unsaved()) return EditorRequest::kLeave;
  question_ = Question::kLeave;
  return EditorRequest::kNone;
}

EditorRequest RoomEditor::QuestionKey(BiosKey key) {
  const uint8_t c = key.ascii;
  const bool yes = c == 'y' || c == 'Y', no = c == 'n' || c == 'N';
  const Question q = question_;
  // Other keys leave the question standing.
  if (!yes && !no && c != kEscChar) return EditorRequest::kNone;
  question_ = Question::kNone;
  if (q == Question::kLeave) {
    if (yes) {
      // Remembers that this save is part of leaving; a failed or refused save takes it back.
      leaveAfterSave_ = true;
      return EditorRequest::kSave;
    }
    // N leaves without saving, while Esc stays in the editor.
    return no ? EditorRequest::kLeave : EditorRequest::kNone;
  }
  if (q == Question::kReplaceSolution) {
    if (yes) return EditorRequest::kKeepPlayAnyway;
    Say("not kept");
    return EditorRequest::kNone;
  }
  // Only the overwrite question is left here. On yes leaveAfterSave_ keeps its value, so a leave
  // that ran into a changed file still goes on; on no or Esc it is given up.
  if (yes) return EditorRequest::kSaveAnyway;
  leaveAfterSave_ = false;
  Say("not saved");
  return EditorRequest::kNone;
}

// --- prompts ---

void RoomEditor::OpenPrompt(std::optional<RoomField> header) {
  std::string shown = header ? room_.HeaderText(*header) : std::to_string(GroupOf(GemGroup()));
  const size_t length = header ? HeaderFieldOf(*header)->length : kNumberFieldLength;
  prompt_ = Prompt{header, OpenTextField(std::move(shown), length), {}};
}

EditorRequest RoomEditor::PromptKey(BiosKey key) {
  prompt_->complaint.clear();
  if (key.ascii == kEscChar) {
    prompt_.reset();
  } else if (key.ascii == kEnterChar) {
    AcceptPrompt();
  } else {
    EditTextField(prompt_->field, key);
  }
  return EditorRequest::kNone;
}

// Takes the value, or says why not and keeps the prompt, the value
// selected to be typed again.
void RoomEditor::AcceptPrompt() {
  Prompt& p = *prompt_;
  const std::string& text = p.field.text;
  if (p.header) {
    const uint64_t before = room_.Revision();
    if (!room_.SetHeader(*p.header, text, p.complaint)) {
      p.field.selected = true;
      return;
    }
    Edited(room_.Revision() != before);
  } else {
    int32_t group = 0;
    if (ParseNumberText(text, group) != NumberText::kOk || !IsGroup(group)) {
      p.complaint = "a group from " + std::to_string(kFirstGroup) + " to " +
                    std::to_string(kLastGroup) + ", please";
      p.field.selected = true;
      return;
    }
    SetGroup(group);
  }
  prompt_.reset();
}

// --- edits ---

void RoomEditor::Edited(bool changed) {
  if (changed && !room_.WriteProblem().empty()) Say("cannot be written: " + room_.WriteProblem());
}

void RoomEditor::Undo(bool redo) {
  const RoomEdit* e = redo ? room_.Redo() : room_.Undo();
  if (!e) return Say(redo ? "nothing to redo" : "nothing to undo");
  if (e->field == RoomField::kCell) {
    cursor_ = CellAt(e->index);
    tile_.reset();
  }
  Say(redo ? "redone" : "undone");
}

void RoomEditor::SetKind(int kind) {
  if (tile_) return Say(kTileSelectedWords);
  const int i = CursorIndex();
  Edited(room_.SetKind(i, kind, brushGroup_));
  brushKind_ = kind;
  brushGroup_ = room_.GroupAt(i);
}

void RoomEditor::ClearCell() {
  if (tile_) return Say(kTileSelectedWords);
  Edited(room_.Empty(CursorIndex()));
}

void RoomEditor::ToggleItem() {
  const int i = CursorIndex();
  if (tile_ || !room_.IsBlockAt(i)) return Say("only a block carries an item");
  Edited(room_.SetItem(i, !room_.ItemAt(i)));
}

void RoomEditor::StepGroup(int step) {
  const int groups = kLastGroup - kFirstGroup + 1;
  const int now = std::clamp(GroupOf(GemGroup()), kFirstGroup, kLastGroup);
  SetGroup((now - kFirstGroup + step + groups) % groups + kFirstGroup);
}

void RoomEditor::SetGroup(int group) {
  brushGroup_ = group;
  // In an empty cell, or with a tile selected, only the group of the blocks to come.
  if (tile_ || !room_.IsBlockAt(CursorIndex())) return;
  Edited(room_.SetGroup(CursorIndex(), group));
}

void RoomEditor::PlaceBrush() {
  if (tile_) return Say(kTileSelectedWords);
  Edited(room_.PlaceBlock(CursorIndex(), brushKind_, brushGroup_, false));
}

void RoomEditor::ToggleTile() {
  if (!tile_) return Say("select a wall tile first (Tab or click)");
  const int i = WallTileIndex(tile_->wall, tile_->row, tile_->column);
  Edited(room_.SetWallTile(i, g_.wallMarks[i] == 0));
}

// --- cursor and selection ---

void RoomEditor::SelectCell(CellCoord c) {
  cursor_ = c;
  tile_.reset();
  changed_ = true;
}

void RoomEditor::Select(CellCoord c) {
  if (InRoom(c.x, c.y, c.z)) SelectCell(c);
}

void RoomEditor::Select(TileSelection t) {
  if (t.wall >= kFaceCount || !InRoom(t.row) || !InRoom(t.column)) return;
  cursor_ = CellInFrontOfTile(t.wall, t.row, t.column);
  tile_ = t;
  changed_ = true;
}

void RoomEditor::MoveCursor(int viewAxis, int sign) {
  const Face f = FaceAlongView(g_, viewAxis, sign);
  int16_t* axis[3] = {&cursor_.x, &cursor_.y, &cursor_.z};
  // A reference, so that the step below moves the one cursor coordinate that belongs to the face's
  // axis.
  int16_t& v = *axis[FaceAxis(f)];
  // Stops at the walls instead of wrapping: at 0 a step of -1 gives 0 again.
  v = static_cast<int16_t>(std::clamp(v + (IsPlusFace(f) ? 1 : -1), 0, kRoomCells - 1));
  tile_.reset();
  // The push box of the direction moved along lights up on the panel.
  g_.pushSet = FaceBit(f);
}

// The walls that the cursor cell touches, one after the other, then the
// cell again.
void RoomEditor::NextTile() {
  const int16_t at[3] = {cursor_.x, cursor_.y, cursor_.z};
  std::vector<Face> walls;
  for (Face f : kFaces) {
    // A cell inside the room touches no wall, one in a corner touches three.
    if (at[FaceAxis(f)] == (IsPlusFace(f) ? kRoomCells - 1 : 0)) walls.push_back(f);
  }
  if (walls.empty()) return Say("the cell touches no wall");
  auto next = walls.begin();
  // Goes on from the selected wall, or starts with the first. In a corner three Tabs select the
  // three tiles in the order of kFaces, and the fourth finds the end and returns to the cell.
  if (tile_) {
    next = std::find(walls.begin(), walls.end(), tile_->wall);
    if (next != walls.end()) ++next;
  }
  if (next == walls.end()) {
    tile_.reset();
    return;
  }
  const WallTile t = WallTileInFront(*next, cursor_.x, cursor_.y, cursor_.z);
  tile_ = TileSelection{*next, t.row, t.column};
}

void RoomEditor::Click(int x, int y, bool right) {
  const Pick pick = PickAt(g_, x, y);
  // A click beside the room keeps the selection and the message, and asks for no new picture.
  if (pick.kind == Pick::Kind::kNothing) return;
  changed_ = true;
  message_.clear();
  if (pick.kind == Pick::Kind::kWallTile) {
    cursor_ = pick.cell;
    // Left selects the tile itself, right the cell in front of it; the cursor goes to that cell
    // either way, so that NextTile can go on from there.
    if (right) {
      tile_.reset();
    } else {
      tile_ = TileSelection{pick.face, pick.row, pick.column};
    }
    return;
  }
  CellCoord c = pick.cell;
  if (right) {
    // A right click on a block selects the cell on the other side of the clicked face, where a
    // neighbour can be laid. For a face that lies on a wall this cell is outside the room and must
    // not become the cursor.
    c = CellAcross(c, FaceBit(pick.face));
    if (!InRoom(c.x, c.y, c.z)) return Say("that face is on the wall");
  }
  SelectCell(c);
}

// --- the view ---

void RoomEditor::UpdateView() {
  // Looks at the pending turn before the next call applies it, since the picture has to be drawn
  // again for it.
  if (g_.pendingRotX != 0 || g_.pendingRotY != 0 || g_.pendingRotZ != 0) changed_ = true;
  ApplyPendingRotation(g_);
  BuildStepTransform(g_);
  UpdateRoomView(g_);
  // The ball stands in the start cell; the room's axes turn with the room
  // wherever it is, and it shows again once it is back in view.
  g_.ballInRoom = 1;
  g_.ballOutOfView = 0;
  UpdateBallView(g_);
  // Comes after the room has been put in its new place; PickAt uses these normals for the next
  // click.
  ComputeFaceNormals(g_);
  // Back to no rotation, so that this turn is not applied again at the next call.
  g_.stepRotation = Mat4Identity;
}

// --- what is shown ---

uint8_t RoomEditor::GemGroup() const {
  if (!tile_ && room_.IsBlockAt(CursorIndex())) return g_.cellGroups[CursorIndex()];
  return GroupByte(brushGroup_);
}

std::array<std::string, 3> RoomEditor::StatusLines() const {
  std::array<std::string, 3> lines;
  if (tile_) {
    const bool open = g_.wallMarks[WallTileIndex(tile_->wall, tile_->row, tile_->column)] != 0;
    lines[0] = std::string(kWallNames[tile_->wall]) + " row " + std::to_string(tile_->row) +
               " col " + std::to_string(tile_->column);
    lines[1] = open ? "open: the ball leaves through it" : "closed";
  } else {
    const uint8_t code = g_.cellCodes[CursorIndex()];
    const uint8_t group = g_.cellGroups[CursorIndex()];
    lines[0] = CellWords(cursor_) + ": ";
    if (IsBlock(code)) {
      lines[0] += KindName(Kind(code)) + ((code & kCarriesItemBit) ? " + item" : "");
      lines[1] = GroupWords(group);
    } else {
      lines[0] += cursor_ == g_.ballCell ? "empty, the start" : "empty";
      lines[1] = "new " + GroupWords(GroupByte(brushGroup_));
    }
  }
  if (!message_.empty()) {
    lines[2] = message_;
  } else if (!room_.Warnings().empty()) {
    lines[2] = "! " + room_.Warnings().front();
  } else {
    lines[2] = CountedText(room_.Blocks(), "block") + ", " + (Unsaved() ? "changed" : "saved");
  }
  return lines;
}

std::vector<std::string> RoomEditor::HeaderLines() const {
  const CellCoord& s = g_.ballCell;
  return {"colour " + room_.HeaderText(RoomField::kNameColour),
          "radius " + room_.HeaderText(RoomField::kBallRadius),
          "bounce " + room_.HeaderText(RoomField::kBounceFactor),
          "push " + room_.HeaderText(RoomField::kPushStrength),
          "start " + std::to_string(s.x) + " " + std::to_string(s.y) + " " + std::to_string(s.z)};
}

std::string RoomEditor::PromptLabel() const {
  if (!prompt_) return {};
  if (prompt_->header) return std::string(HeaderFieldOf(*prompt_->header)->label) + ": ";
  return "Group (" + std::to_string(kFirstGroup) + " to " + std::to_string(kLastGroup) + "): ";
}

std::string RoomEditor::PromptLine() const {
  if (prompt_) return PromptLabel() + prompt_->field.text;
  switch (question_) {
    case Question::kLeave:
      return "Save changes? Y yes, N no, Esc stay";
    case Question::kOverwrite:
      return "Changed on disk. Overwrite? Y/N";
    case Question::kReplaceSolution:
      return "Replace the solution file? Y/N";
    case Question::kNone:
      break;
  }
  return {};
}

// --- what the caller did ---

void RoomEditor::Saved(const std::string& onDisk) {
  room_.Saved(onDisk);
  Say("saved " + fileName_);
}

void RoomEditor::SaveFailed(const std::string& why) {
  // A failed save cancels the leaving it was part of, so that the changes are not lost.
  leaveAfterSave_ = false;
  Say("not saved: " + why);
}

void RoomEditor::ChangedOnDisk() {
  // Leaves leaveAfterSave_ alone, for QuestionKey to keep or clear with the answer.
  question_ = Question::kOverwrite;
  changed_ = true;
}

void RoomEditor::SolutionExists() {
  // Yes is returned as kKeepPlayAnyway, no and Esc keep the old file.
  question_ = Question::kReplaceSolution;
  changed_ = true;
}

void RoomEditor::CloseRequested() {
  // The same question as for Esc, with the same answers; without unsaved changes nothing is asked.
  if (Unsaved()) question_ = Question::kLeave;
  changed_ = true;
}

}  // namespace qrk
