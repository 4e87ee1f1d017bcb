#include "editor/room_editor.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "editor/picking.h"
#include "math3d/mat4.h"
#include "playtest/play_loop.h"
#include "render/ball_view.h"
#include "render/cells.h"
#include "render/faces.h"
#include "render/room_view.h"
#include "room/number_text.h"
#include "room/room_file_fields.h"
#include "room/room_file_reader.h"
#include "room/room_file_rewriter.h"
#include "sim/cell_codes.h"
#include "sim/item_effects.h"
#include "sim/wall_tiles.h"

namespace qrk {

namespace {

constexpr int kFirstGroup = 4;
constexpr int kLastGroup = 31;
constexpr size_t kNumberLength = 12;

constexpr std::string_view kWallNames[kFaceCount] = {"left wall (-x)", "right wall (+x)",
                                                     "ceiling (-y)",   "floor (+y)",
                                                     "near wall (-z)", "far wall (+z)"};

// A group by its number and what its item does; the picture adds its gem.
std::string GroupWords(uint8_t group) {
  return "group " + std::to_string(group / 8) + ": " + std::string(ItemEffectName(group / 8));
}

std::string CellWords(CellCoord c) {
  return "x" + std::to_string(c.x) + " y" + std::to_string(c.y) + " z" + std::to_string(c.z);
}

std::string Real(float v) {
  std::string text;
  return RealText(v, text) ? text : "?";
}

// The warnings of qroomtool check for the room as the text reads.
std::vector<std::string> RoomWarnings(const std::string& text) {
  auto scratch = std::make_unique<GameState>();
  RoomFileReport report;
  ReadRoomBytes(*scratch, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &report);
  std::vector<std::string> warnings;
  for (const RoomDiagnostic& d : report.diagnostics) {
    if (d.severity == Severity::kWarning) warnings.push_back(d.text);
  }
  return warnings;
}

// The room direction that runs most nearly along a direction of the view
// (0 x to the right, 1 y down, 2 z away from the eye), with sign.
Face FaceAlongView(const GameState& g, int viewAxis, int sign) {
  const Vec3& c0 = g.roomCorners[0];
  const Vec3 axes[3] = {g.roomCorners[1], g.roomCorners[4], g.roomCorners[3]};
  Face best = kMinusX;
  float bestDot = 0;
  for (Face f : kFaces) {
    Vec3 d{};
    Vec3Sub(d, axes[FaceAxis(f)], c0);
    const float along = viewAxis == 0 ? d.x : viewAxis == 1 ? d.y : d.z;
    const float dot = (IsPlusFace(f) ? along : -along) * static_cast<float>(sign);
    if (f == kMinusX || dot > bestDot) {
      best = f;
      bestDot = dot;
    }
  }
  return best;
}

// A block of the kind, without an item.
constexpr uint8_t BlockCode(int kind) {
  return static_cast<uint8_t>(kOccupiedBit | kBlockBit | kind);
}

struct PromptSpec {
  const char* label;
  size_t length;
};

// The prompts by their field's number.
PromptSpec SpecOf(int field) {
  static constexpr PromptSpec kSpecs[] = {
      {"Name", kRoomNameLength},
      {"Name colour (0 to 255)", kNumberLength},
      {"Ball radius (0 to 255)", kNumberLength},
      {"Bounce factor", kNumberLength},
      {"Push strength", kNumberLength},
      {"Group (4 to 31)", kNumberLength},
  };
  return kSpecs[field];
}

}  // namespace

std::string KindWords(int kind) {
  switch (kind) {
    case 1:
      return "plain block";
    case 11:
      return "hidden block";
    case 12:
      return "blinking block";
    case 13:
      return "roaming block";
    case 14:
      return "regrowing block";
    case 15:
      return "breeding block";
    default:
      return "tough block, " + std::to_string(kind) + " hits";
  }
}

RoomEditor::RoomEditor(GameState& g, std::string text, std::string onDisk, std::string fileName)
    : g_(g),
      base_(std::move(text)),
      text_(base_),
      onDisk_(std::move(onDisk)),
      fileName_(std::move(fileName)) {
  // Hidden blocks show as a grey gem shows them, so that they can be seen
  // to be edited; nothing here ticks, so blinking blocks stay shown.
  g_.revealTimer = 1;
  g_.blocksLeft = static_cast<uint16_t>(CountBlocks(g_.cellCodes));
  warnings_ = RoomWarnings(text_);
  if (const auto c = g_.ballCell; InRoom(c.x, c.y, c.z)) cursor_ = c;
}

bool RoomEditor::TakeChanged() { return std::exchange(changed_, false); }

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
  return CommandKey(key);
}

EditorRequest RoomEditor::CommandKey(BiosKey key) {
  if (key.ascii == 0) {
    ScanKey(key.scan);
    return EditorRequest::kNone;
  }
  const uint8_t c = key.ascii;
  if (c == CtrlKey('S').ascii) {
    leaveAfterSave_ = false;
    if (Unsaved()) return EditorRequest::kSave;
    Say("no changes to save");
    return EditorRequest::kNone;
  }
  if (c == kEscChar) {
    if (help_) {
      help_ = false;
      return EditorRequest::kNone;
    }
    if (!Unsaved()) return EditorRequest::kLeave;
    question_ = Question::kLeave;
    return EditorRequest::kNone;
  }
  if (c == 'T' || c == 't') return EditorRequest::kTestPlay;
  if (c == 'R' || c == 'r') return EditorRequest::kKeepPlay;
  CharacterKey(c);
  return EditorRequest::kNone;
}

void RoomEditor::ScanKey(ScanCode scan) {
  HandleSpecialKey(g_, scan);
  if (scan == ScanCode::kDel) return ClearCell();
  if (scan == ScanCode::kF1) help_ = !help_;
  // F2 to F6: the header values in the order of the file.
  constexpr PromptField kHeaderPrompts[] = {PromptField::kName, PromptField::kNameColour,
                                            PromptField::kBallRadius, PromptField::kBounceFactor,
                                            PromptField::kPushStrength};
  const int f = static_cast<int>(scan) - static_cast<int>(ScanCode::kF2);
  if (f >= 0 && f < static_cast<int>(std::size(kHeaderPrompts))) OpenPrompt(kHeaderPrompts[f]);
}

void RoomEditor::CharacterKey(uint8_t c) {
  if (c == CtrlKey('Z').ascii) return Undo(false);
  if (c == CtrlKey('Y').ascii) return Undo(true);
  if (c >= '1' && c <= '9') return SetKind(c - '0');
  const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  if (upper >= 'A' && upper <= 'F') return SetKind(10 + upper - 'A');
  switch (upper) {
    case '0':
    case kEmptyCell:
      return ClearCell();
    case kItemMarker:
      return ToggleItem();
    case '+':
    case '=':
      return StepGroup(+1);
    case '-':
      return StepGroup(-1);
    case 'G':
      return OpenPrompt(PromptField::kGroup);
    case 'S':
      return SetStart();
    case kOpenTile:
    case kSpaceChar:
      return ToggleTile();
    case kTabChar:
      return NextTile();
    case kEnterChar:
      return PlaceBrush();
    case 'J':
      return MoveCursor(0, -1);
    case 'L':
      return MoveCursor(0, +1);
    case 'I':
      return MoveCursor(1, -1);
    case 'K':
      return MoveCursor(1, +1);
    case 'U':
      return MoveCursor(2, +1);
    case 'N':
      return MoveCursor(2, -1);
    case '?':
      help_ = !help_;
      return;
    default:
      return;
  }
}

EditorRequest RoomEditor::QuestionKey(BiosKey key) {
  const uint8_t c = key.ascii;
  const bool yes = c == 'y' || c == 'Y', no = c == 'n' || c == 'N';
  const Question q = question_;
  if (!yes && !no && c != kEscChar) return EditorRequest::kNone;
  question_ = Question::kNone;
  if (q == Question::kLeave) {
    if (yes) {
      leaveAfterSave_ = true;
      return EditorRequest::kSave;
    }
    return no ? EditorRequest::kLeave : EditorRequest::kNone;
  }
  if (q == Question::kReplaceSolution) {
    if (yes) return EditorRequest::kKeepPlayAnyway;
    Say("not kept");
    return EditorRequest::kNone;
  }
  if (yes) return EditorRequest::kSaveAnyway;
  leaveAfterSave_ = false;
  Say("not saved");
  return EditorRequest::kNone;
}

// --- prompts ---

void RoomEditor::OpenPrompt(PromptField field) {
  std::string text;
  switch (field) {
    case PromptField::kName:
      text = std::string(g_.roomName.View());
      break;
    case PromptField::kNameColour:
      text = std::to_string(g_.nameColour);
      break;
    case PromptField::kBallRadius:
      text = std::to_string(g_.ballRadius);
      break;
    case PromptField::kBounceFactor:
      text = Real(g_.bounceFactor);
      break;
    case PromptField::kPushStrength:
      text = Real(g_.pushStrength);
      break;
    case PromptField::kGroup:
      text = std::to_string(GemGroup() / 8);
      break;
  }
  prompt_ = Prompt{field, std::move(text)};
}

EditorRequest RoomEditor::PromptKey(BiosKey key) {
  const uint8_t c = key.ascii;
  if (c == kEscChar) {
    prompt_.reset();
  } else if (c == kEnterChar) {
    AcceptPrompt();
  } else if (c == kBackspaceChar) {
    if (!prompt_->text.empty()) prompt_->text.pop_back();
  } else if (c >= ' ' && c != 127 &&
             prompt_->text.size() < SpecOf(static_cast<int>(prompt_->field)).length) {
    prompt_->text += static_cast<char>(c);
  }
  return EditorRequest::kNone;
}

void RoomEditor::AcceptPrompt() {
  const Prompt p = *prompt_;
  int32_t whole = 0;
  float real = 0;
  const bool isWhole = ParseNumberText(p.text, whole) == NumberText::kOk;
  const bool isReal = ParseRealText(p.text, real) == NumberText::kOk;
  FieldValue v;
  switch (p.field) {
    case PromptField::kName:
      v.text = p.text;
      Edit(RoomField::kName, 0, v);
      break;
    case PromptField::kNameColour:
    case PromptField::kBallRadius:
      if (!isWhole || whole < 0 || whole > 255) return Say("a whole number from 0 to 255, please");
      v.whole = whole;
      Edit(p.field == PromptField::kNameColour ? RoomField::kNameColour : RoomField::kBallRadius, 0,
           v);
      break;
    case PromptField::kBounceFactor:
    case PromptField::kPushStrength:
      if (!isReal) return Say("a number such as 0.6 or 16, please");
      v.real = real;
      Edit(p.field == PromptField::kBounceFactor ? RoomField::kBounceFactor
                                                 : RoomField::kPushStrength,
           0, v);
      break;
    case PromptField::kGroup:
      if (!isWhole || whole < kFirstGroup || whole > kLastGroup) {
        return Say("a group from 4 to 31, please");
      }
      SetGroup(static_cast<uint8_t>(whole * 8));
      break;
  }
  prompt_.reset();
}

// --- edits ---

bool RoomEditor::Edit(RoomField field, int index, const FieldValue& value) {
  if (!history_.Do(g_, field, index, value)) return false;
  RoomChanged();
  return true;
}

void RoomEditor::RoomChanged() {
  std::string text, problem;
  if (RewriteRoomText(base_, g_, text, problem)) {
    text_ = std::move(text);
  } else {
    Say("cannot be written: " + problem);
  }
  warnings_ = RoomWarnings(text_);
  changed_ = true;
}

void RoomEditor::Undo(bool redo) {
  const RoomEdit* e = redo ? history_.Redo(g_) : history_.Undo(g_);
  if (!e) return Say(redo ? "nothing to redo" : "nothing to undo");
  RoomChanged();
  if (e->field == RoomField::kCell) {
    cursor_ = CellAt(e->index);
    tile_.reset();
  }
  Say(redo ? "redone" : "undone");
}

void RoomEditor::SetKind(int kind) {
  if (tile_) return Say("a wall tile is selected (Tab to leave)");
  const int i = CursorIndex();
  FieldValue v = ValueOf(g_, RoomField::kCell, i);
  if (IsBlock(v.code)) {
    v.code = static_cast<uint8_t>((v.code & kCarriesItemBit) | BlockCode(kind));
  } else {
    v.code = BlockCode(kind);
    v.group = brushGroup_;
  }
  Edit(RoomField::kCell, i, v);
  brushCode_ = BlockCode(kind);
  brushGroup_ = v.group;
}

void RoomEditor::ClearCell() {
  if (tile_) return Say("a wall tile is selected (Tab to leave)");
  FieldValue v;
  v.code = 0;
  v.group = kNoGroupByte;
  Edit(RoomField::kCell, CursorIndex(), v);
}

void RoomEditor::ToggleItem() {
  const int i = CursorIndex();
  FieldValue v = ValueOf(g_, RoomField::kCell, i);
  if (tile_ || !IsBlock(v.code)) return Say("only a block carries an item");
  v.code ^= kCarriesItemBit;
  Edit(RoomField::kCell, i, v);
}

void RoomEditor::StepGroup(int step) {
  const int groups = kLastGroup - kFirstGroup + 1;
  const int now = std::clamp(GemGroup() / 8, kFirstGroup, kLastGroup);
  SetGroup(static_cast<uint8_t>(((now - kFirstGroup + step + groups) % groups + kFirstGroup) * 8));
}

void RoomEditor::SetGroup(uint8_t group) {
  brushGroup_ = group;
  const int i = CursorIndex();
  FieldValue v = ValueOf(g_, RoomField::kCell, i);
  if (tile_ || !IsBlock(v.code)) return;  // only the group of the blocks to come
  v.group = group;
  Edit(RoomField::kCell, i, v);
}

void RoomEditor::PlaceBrush() {
  if (tile_) return Say("a wall tile is selected (Tab to leave)");
  FieldValue v;
  v.code = brushCode_;
  v.group = brushGroup_;
  Edit(RoomField::kCell, CursorIndex(), v);
}

void RoomEditor::ToggleTile() {
  if (!tile_) return Say("first select a wall tile (Tab or click)");
  const int i = WallTileIndex(tile_->wall, tile_->row, tile_->column);
  FieldValue v;
  v.mark = g_.wallMarks[i] ? 0 : 1;
  Edit(RoomField::kWallTile, i, v);
}

void RoomEditor::SetStart() {
  FieldValue v;
  v.cell = cursor_;
  Edit(RoomField::kStartCell, 0, v);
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
  int16_t& v = *axis[FaceAxis(f)];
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
    if (at[FaceAxis(f)] == (IsPlusFace(f) ? kRoomCells - 1 : 0)) walls.push_back(f);
  }
  if (walls.empty()) return Say("the cell touches no wall");
  auto next = walls.begin();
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
  if (pick.kind == Pick::Kind::kNothing) return;
  changed_ = true;
  message_.clear();
  if (pick.kind == Pick::Kind::kWallTile) {
    cursor_ = pick.cell;
    if (right) {
      tile_.reset();
    } else {
      tile_ = TileSelection{pick.face, pick.row, pick.column};
    }
    return;
  }
  CellCoord c = pick.cell;
  if (right) {
    c = CellAcross(c, FaceBit(pick.face));
    if (!InRoom(c.x, c.y, c.z)) return Say("that face is on the wall");
  }
  SelectCell(c);
}

// --- the view ---

void RoomEditor::UpdateView() {
  if (g_.pendingRotX != 0 || g_.pendingRotY != 0 || g_.pendingRotZ != 0) changed_ = true;
  ApplyPendingRotation(g_);
  BuildStepTransform(g_);
  UpdateRoomView(g_);
  // The ball stands in the start cell; the room's axes turn with the room
  // wherever it is, and it shows again once it is back in view.
  g_.ballInRoom = 1;
  g_.ballOutOfView = 0;
  UpdateBallView(g_);
  ComputeFaceNormals(g_);
  g_.stepRotation = Mat4Identity;
}

// --- what is shown ---

uint8_t RoomEditor::GemGroup() const {
  const uint8_t code = g_.cellCodes[CursorIndex()];
  if (!tile_ && IsBlock(code)) return g_.cellGroups[CursorIndex()];
  return brushGroup_;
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
      lines[0] += KindWords(Kind(code)) + ((code & kCarriesItemBit) ? " + item" : "");
      lines[1] = GroupWords(group);
    } else {
      lines[0] += cursor_ == g_.ballCell ? "empty, the start" : "empty";
      lines[1] = "new " + GroupWords(brushGroup_);
    }
  }
  if (!message_.empty()) {
    lines[2] = message_;
  } else if (!warnings_.empty()) {
    lines[2] = "! " + warnings_.front();
  } else {
    lines[2] = std::to_string(g_.blocksLeft) + (g_.blocksLeft == 1 ? " block, " : " blocks, ") +
               (Unsaved() ? "changed" : "saved");
  }
  return lines;
}

std::vector<std::string> RoomEditor::HeaderLines() const {
  const CellCoord& s = g_.ballCell;
  return {"colour " + std::to_string(g_.nameColour), "radius " + std::to_string(g_.ballRadius),
          "bounce " + Real(g_.bounceFactor), "push " + Real(g_.pushStrength),
          "start " + std::to_string(s.x) + " " + std::to_string(s.y) + " " + std::to_string(s.z)};
}

std::string RoomEditor::PromptLine() const {
  if (prompt_)
    return std::string(SpecOf(static_cast<int>(prompt_->field)).label) + ": " + prompt_->text + "_";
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
  onDisk_ = onDisk;
  Say("saved " + fileName_);
}

void RoomEditor::SaveFailed(const std::string& why) {
  leaveAfterSave_ = false;
  Say("not saved: " + why);
}

void RoomEditor::ChangedOnDisk() {
  question_ = Question::kOverwrite;
  changed_ = true;
}

void RoomEditor::SolutionExists() {
  question_ = Question::kReplaceSolution;
  changed_ = true;
}

void RoomEditor::CloseRequested() {
  if (Unsaved()) question_ = Question::kLeave;
  changed_ = true;
}

}  // namespace qrk
