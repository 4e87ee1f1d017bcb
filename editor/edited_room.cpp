#include "editor/edited_room.h"

#include <memory>
#include <utility>

#include "room/number_text.h"
#include "room/room_file_fields.h"
#include "room/room_file_reader.h"
#include "room/room_file_rewriter.h"
#include "sim/cell_codes.h"

namespace qrk {

namespace {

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

std::string Real(float v) {
  std::string text;
  return RealText(v, text) ? text : "?";
}

bool IsCell(int cell) { return cell >= 0 && cell < kCells; }
bool IsKind(int kind) { return kind >= kPlainKind && kind <= kLastKind; }

}  // namespace

const HeaderField* HeaderFieldOf(RoomField header) {
  for (const HeaderField& field : kHeaderFields) {
    if (field.field == header) return &field;
  }
  return nullptr;
}

EditedRoom::EditedRoom(GameState& g, std::string text, std::string onDisk)
    : g_(g), base_(std::move(text)), text_(base_), onDisk_(std::move(onDisk)) {
  g_.blocksLeft = static_cast<uint16_t>(CountBlocks(g_.cellCodes));
  warnings_ = RoomWarnings(text_);
}

bool EditedRoom::Edit(RoomField field, int index, const FieldValue& value) {
  if (!history_.Do(g_, field, index, value)) return false;
  RoomChanged();
  return true;
}

void EditedRoom::RoomChanged() {
  std::string text;
  writeProblem_.clear();
  if (RewriteRoomText(base_, g_, text, writeProblem_)) text_ = std::move(text);
  warnings_ = RoomWarnings(text_);
  ++revision_;
}

const RoomEdit* EditedRoom::Undo() {
  const RoomEdit* e = history_.Undo(g_);
  if (e) RoomChanged();
  return e;
}

const RoomEdit* EditedRoom::Redo() {
  const RoomEdit* e = history_.Redo(g_);
  if (e) RoomChanged();
  return e;
}

bool EditedRoom::IsBlockAt(int cell) const { return IsCell(cell) && IsBlock(g_.cellCodes[cell]); }

int EditedRoom::KindAt(int cell) const { return IsBlockAt(cell) ? Kind(g_.cellCodes[cell]) : 0; }

bool EditedRoom::ItemAt(int cell) const {
  return IsBlockAt(cell) && (g_.cellCodes[cell] & kCarriesItemBit) != 0;
}

bool EditedRoom::PlaceBlock(int cell, int kind, int group, bool item) {
  if (!IsCell(cell) || !IsKind(kind) || !IsGroup(group)) return false;
  FieldValue v;
  v.code = static_cast<uint8_t>(BlockCode(kind) | (item ? kCarriesItemBit : 0));
  v.group = GroupByte(group);
  return Edit(RoomField::kCell, cell, v);
}

bool EditedRoom::SetKind(int cell, int kind, int group) {
  if (!IsCell(cell) || !IsKind(kind) || !IsGroup(group)) return false;
  FieldValue v = ValueOf(g_, RoomField::kCell, cell);
  if (IsBlock(v.code)) {
    v.code = static_cast<uint8_t>((v.code & kCarriesItemBit) | BlockCode(kind));
  } else {
    v.code = BlockCode(kind);
    v.group = GroupByte(group);
  }
  return Edit(RoomField::kCell, cell, v);
}

bool EditedRoom::Empty(int cell) {
  if (!IsCell(cell)) return false;
  FieldValue v;
  v.code = 0;
  v.group = kNoGroupByte;
  return Edit(RoomField::kCell, cell, v);
}

bool EditedRoom::SetItem(int cell, bool carries) {
  if (!IsBlockAt(cell)) return false;
  FieldValue v = ValueOf(g_, RoomField::kCell, cell);
  v.code = static_cast<uint8_t>(carries ? v.code | kCarriesItemBit : v.code & ~kCarriesItemBit);
  return Edit(RoomField::kCell, cell, v);
}

bool EditedRoom::SetGroup(int cell, int group) {
  if (!IsBlockAt(cell) || !IsGroup(group)) return false;
  FieldValue v = ValueOf(g_, RoomField::kCell, cell);
  v.group = GroupByte(group);
  return Edit(RoomField::kCell, cell, v);
}

bool EditedRoom::SetStart(CellCoord c) {
  if (!InRoom(c.x, c.y, c.z)) return false;
  FieldValue v;
  v.cell = c;
  return Edit(RoomField::kStartCell, 0, v);
}

bool EditedRoom::SetWallTile(int tile, bool open) {
  if (tile < 0 || tile >= static_cast<int>(g_.wallMarks.size())) return false;
  FieldValue v;
  v.mark = open ? 1 : 0;
  return Edit(RoomField::kWallTile, tile, v);
}

std::string EditedRoom::HeaderText(RoomField header) const {
  const HeaderField* form = HeaderFieldOf(header);
  if (!form) return {};
  const FieldValue v = ValueOf(g_, header, 0);
  switch (form->holds) {
    case HeaderField::Holds::kText:
      return v.text;
    case HeaderField::Holds::kByte:
      return std::to_string(v.whole);
    case HeaderField::Holds::kReal:
      return Real(v.real);
  }
  return {};
}

std::string EditedRoom::CheckHeader(RoomField header, std::string_view text, FieldValue& value) {
  const HeaderField* form = HeaderFieldOf(header);
  if (!form) return "not a header value";
  int32_t whole = 0;
  float real = 0;
  switch (form->holds) {
    case HeaderField::Holds::kText:
      if (text.size() > form->length) {
        return "a name of at most " + std::to_string(form->length) + " characters, please";
      }
      value.text = std::string(text);
      return {};
    case HeaderField::Holds::kByte:
      if (ParseNumberText(text, whole) != NumberText::kOk || whole < 0 || whole > 255) {
        return "a whole number from 0 to 255, please";
      }
      value.whole = whole;
      return {};
    case HeaderField::Holds::kReal:
      switch (ParseRealText(text, real)) {
        case NumberText::kOk:
          value.real = real;
          return {};
        case NumberText::kOutOfRange:
          return "a number from -3.4e38 to 3.4e38, please";
        case NumberText::kNotANumber:
          break;
      }
      return "a number such as 0.6 or 16, please";
  }
  return {};
}

bool EditedRoom::SetHeader(RoomField header, std::string_view text, std::string& why) {
  FieldValue v;
  why = CheckHeader(header, text, v);
  if (!why.empty()) return false;
  Edit(header, 0, v);
  return true;
}

}  // namespace qrk
