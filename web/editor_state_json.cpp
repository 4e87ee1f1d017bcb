#include "web/editor_state_json.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "display/palette.h"
#include "editor/edited_room.h"
#include "room/game_state.h"
#include "room/room_file_fields.h"
#include "room/room_file_reader.h"
#include "session/room_file_check.h"
#include "sim/cell_codes.h"
#include "sim/item_effects.h"

namespace qrk {

namespace {

class Json {
 public:
  Json& Key(std::string_view key) {
    Comma();
    Quote(key);
    out_ += ':';
    fresh_ = true;
    return *this;
  }
  Json& String(std::string_view text) {
    Comma();
    Quote(text);
    return *this;
  }
  Json& Number(double v) {
    Comma();
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    out_ += text;
    return *this;
  }
  Json& Bool(bool v) { return Raw(v ? "true" : "false"); }
  Json& Null() { return Raw("null"); }
  Json& Open(char bracket) {
    Comma();
    out_ += bracket;
    fresh_ = true;
    return *this;
  }
  Json& Close(char bracket) {
    out_ += bracket;
    fresh_ = false;
    return *this;
  }
  Json& Cell(CellCoord c) {
    Open('[').Number(c.x).Number(c.y).Number(c.z);
    return Close(']');
  }
  const std::string& Text() const { return out_; }

 private:
  void Quote(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (byte < 0x20 || byte >= 0x7F) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
        out_ += escaped;
      } else {
        out_ += c;
      }
    }
    out_ += '"';
  }
  Json& Raw(std::string_view text) {
    Comma();
    out_ += text;
    return *this;
  }
  void Comma() {
    if (!fresh_) out_ += ',';
    fresh_ = false;
  }
  std::string out_;
  bool fresh_ = true;
};

// The cell a message names, if it names one.
std::optional<CellCoord> CellNamed(const std::string& text) {
  for (int16_t z = 0; z < kRoomCells; ++z) {
    for (int16_t y = 0; y < kRoomCells; ++y) {
      for (int16_t x = 0; x < kRoomCells; ++x) {
        if (text.find(CellName(x, y, z)) != std::string::npos) return CellCoord{x, y, z};
      }
    }
  }
  return std::nullopt;
}

// check's warnings, where they stand, for the text: read again only when
// it has changed, since the panels ask every frame.
const std::vector<RoomDiagnostic>& WarningsOf(const std::string& text) {
  static std::string read;
  static std::vector<RoomDiagnostic> warnings;
  static bool any = false;
  if (any && text == read) return warnings;
  auto scratch = std::make_unique<GameState>();
  RoomFileReport report;
  ReadRoomBytes(*scratch, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &report);
  warnings.clear();
  for (RoomDiagnostic& d : report.diagnostics) {
    if (d.severity == Severity::kWarning) warnings.push_back(std::move(d));
  }
  read = text;
  any = true;
  return warnings;
}

std::string Real(float v) {
  std::string text;
  return RealText(v, text) ? text : "?";
}

}  // namespace

std::string EditorStateJson(EditSession& session, const RoomDocument& doc,
                            const std::string& solutionFile) {
  RoomEditor& editor = session.Editor();
  const GameState& g = editor.State();
  const std::string& text = editor.Text();
  Json j;
  j.Open('{');
  j.Key("file").String(doc.name).Key("solutionFile").String(solutionFile);
  j.Key("unsaved").Bool(editor.Unsaved()).Key("blocks").Number(g.blocksLeft);
  j.Key("cursor").Cell(editor.Cursor());
  j.Key("tile");
  if (const auto& t = editor.Tile()) {
    j.Open('[').Number(t->wall).Number(t->row).Number(t->column).Close(']');
  } else {
    j.Null();
  }
  const int at = CellIndex(editor.Cursor().x, editor.Cursor().y, editor.Cursor().z);
  const uint8_t code = g.cellCodes[at];
  j.Key("cell").Open('{').Key("block").Bool(IsBlock(code));
  j.Key("kind").Number(IsBlock(code) ? Kind(code) : 0);
  j.Key("item").Bool(IsBlock(code) && (code & kCarriesItemBit) != 0);
  j.Key("group").Number(IsBlock(code) ? g.cellGroups[at] / 8 : 0).Close('}');
  j.Key("gemGroup").Number(editor.GemGroup() / 8);
  j.Key("header").Open('{');
  j.Key("name").String(g.roomName.View()).Key("nameColour").String(std::to_string(g.nameColour));
  j.Key("ballRadius").String(std::to_string(g.ballRadius));
  j.Key("bounceFactor").String(Real(g.bounceFactor));
  j.Key("pushStrength").String(Real(g.pushStrength)).Close('}');
  j.Key("start").Cell(g.ballCell);
  std::string marks;
  for (uint8_t m : g.wallMarks) marks += m ? '1' : '0';
  j.Key("walls").String(marks);
  j.Key("warnings").Open('[');
  for (const RoomDiagnostic& d : WarningsOf(text)) {
    j.Open('{').Key("line").Number(d.line).Key("column").Number(d.column);
    j.Key("text").String(d.text).Key("says").String(DiagnosticLine(doc.name, d)).Key("cell");
    if (const auto c = CellNamed(d.text)) {
      j.Cell(*c);
    } else {
      j.Null();
    }
    j.Close('}');
  }
  j.Close(']');
  j.Key("status").Open('[');
  for (const std::string& line : editor.StatusLines()) j.String(line);
  j.Close(']');
  j.Key("prompt").String(editor.PromptLine()).Key("help").Bool(editor.HelpShown());
  j.Key("played");
  if (const EditSession::Played* p = session.LastPlay()) {
    j.Open('{').Key("end").String(p->result.end).Key("fromStart").Bool(p->fromStart);
    j.Key("asItStands").Bool(p->text == text).Close('}');
  } else {
    j.Null();
  }
  j.Close('}');
  return j.Text();
}

std::string EditorPaletteJson() {
  Json j;
  j.Open('{').Key("gemSquare").Number(kGemSquare).Key("kinds").Open('[');
  for (int kind = 1; kind <= 15; ++kind) {
    j.Open('{').Key("kind").Number(kind).Key("words").String(KindWords(kind));
    j.Key("hits").Number(IsTough(kind) ? kind : 1).Close('}');
  }
  j.Close(']').Key("groups").Open('[');
  for (int group = kFirstGroup; group <= kLastGroup; ++group) {
    j.Open('{').Key("group").Number(group).Key("effect").String(ItemEffectName(group));
    j.Close('}');
  }
  // The game's 256 colours as #rrggbb.
  j.Close(']').Key("colours").Open('[');
  for (int i = 0; i < 256; ++i) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", DacLevelTo8Bit(GamePalette[i * 3]),
                  DacLevelTo8Bit(GamePalette[i * 3 + 1]), DacLevelTo8Bit(GamePalette[i * 3 + 2]));
    j.String(hex);
  }
  j.Close(']').Close('}');
  return j.Text();
}

}  // namespace qrk
