// The page's room editor (edit.html, edit.js): the editor of qroomtool edit
// on the page as its device, a frame a call, so that the page's panels act
// on it between frames; or, in the page's test mode, on the headless
// machine with the keys and clicks of a script, as qroomtool edit --script
// runs it. The page calls these with ccall, one at a time (the frame and
// the test-play sleep to give the browser its turn).
//   qrk_edit_open(FILE, SWITCHES, DRAFT)
//                                  opens the room file of the page's files
//                                  (a new room when there is none; DRAFT's
//                                  text over it, when named), or says
//                                  check's messages and returns 2
//   qrk_edit_script(FILE, SCRIPT, SWITCHES, SEED, FAST)
//                                  the same, then the script's frames
//   qrk_edit_frame()               one frame; 0 once the editor is left
//   qrk_edit_show()                the editor's picture and input again
//   qrk_edit_key(ASCII, SCAN)      a key of the editor's, as if typed
//   qrk_edit_save(), qrk_edit_test_play(), qrk_edit_keep_play()
//                                  what the editor's keys ask for
//   qrk_edit_tool, _select, _place, _item, _group, _start, _wall_tile,
//   _header, _mark                 the panels' acts (page_panels.h)
//   qrk_edit_palette(), qrk_edit_gems()
//                                  the kinds, groups, colours and gems
//   qrk_edit_state()               what the panels show, as JSON
//   qrk_edit_text()                the room file as it stands
#include <emscripten.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "display/palette.h"
#include "display/sprites.h"
#include "editor/edit_session.h"
#include "editor/room_document.h"
#include "pack/sprite_archive.h"
#include "pack/transparent_colour.h"
#include "platform/dos_file.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"
#include "playtest/play_scene.h"
#include "room/game_state.h"
#include "room/room_file_name.h"
#include "room/room_file_reader.h"
#include "session/play_settings.h"
#include "session/room_file_check.h"
#include "session/script_file.h"
#include "sim/item_effects.h"
#include "web/editor_state_json.h"
#include "web/page_panels.h"

namespace qrk {

namespace {

// The headless machine of a script, its pages shown in the canvas: each
// one, or as fast as it runs now and then.
class ShownHeadless : public HeadlessBackend {
 public:
  ShownHeadless(HeadlessOptions options, bool fast)
      : HeadlessBackend(std::move(options)), fast_(fast) {}
  void PageShown(const VideoAdapter& video) override {
    HeadlessBackend::PageShown(video);
    const double now = emscripten_get_now();
    if (fast_ && now - lastShown_ < 40) return;
    web::ShowPage(video);
    web::WaitForRefresh();
    lastShown_ = now;
  }

 private:
  bool fast_;
  double lastShown_ = 0;  // milliseconds of the real clock
};

struct PageEditor {
  WebBackend live{true};
  Machine machine{live};
  std::unique_ptr<ShownHeadless> scripted;
  std::unique_ptr<Machine> scriptMachine;
  PlaySettings play;
  std::unique_ptr<TestPlayer> player;
  RoomDocument doc;
  std::unique_ptr<GameState> g;
  PlayScene scene;
  std::unique_ptr<EditSession> session;
  PanelTool tool;
  PanelDrag drag;
  std::string state;  // the last qrk_edit_state
};

PageEditor& Editor() {
  static PageEditor editor;
  return editor;
}

// The text of a draft kept over the room file, as long as it reads as a
// room: the room fields of e.g are its.
bool ReadDraft(PageEditor& e, const std::string& name, const std::string& draft,
               std::string& text) {
  std::vector<uint8_t> bytes;
  if (const IoStatus s = ReadWholeFile(draft, bytes); !s.ok()) {
    e.machine.WriteErrorLine(draft + ": " + s.detail);
    return false;
  }
  RoomFileReport report;
  if (!ReadRoomBytes(*e.g, bytes, &report)) {
    ReportInvalidRoom(e.machine, "edit", name, report);
    return false;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// The room file of the page's files as the editor opens it; false, with
// check's messages said, when it does not read.
bool OpenRoom(PageEditor& e, const std::string& name, std::string& text, const std::string& draft) {
  e.session.reset();
  e.scene = PlayScene{};
  e.g = std::make_unique<GameState>();
  std::string error;
  switch (OpenRoomDocument(name, e.doc, error)) {
    case OpenResult::kUnreadable:
      e.machine.WriteErrorLine(name + ": " + error);
      return false;
    case OpenResult::kOpened: {
      RoomFileReport report;
      text = e.doc.onDisk;
      if (!ReadRoomBytes(*e.g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                         &report)) {
        ReportInvalidRoom(e.machine, "edit", name, report);
        return false;
      }
      break;
    }
    case OpenResult::kMissing:
      if (!StartNewRoom(*e.g, text, error)) {
        e.machine.WriteErrorLine(error);
        return false;
      }
      break;
  }
  if (!draft.empty() && !ReadDraft(e, name, draft, text)) return false;
  if (IoStatus s = TryLoadSprites(e.scene.memory.banks, "sprites.csp"); !s.ok()) {
    e.machine.WriteErrorLine("sprites.csp: " + s.detail);
    return false;
  }
  return true;
}

// The test-play's settings: the room, "me" and "ns" as the page's boxes
// give them, and the seed.
void SetPlay(PlaySettings& play, const std::string& name, std::string_view switches,
             uint64_t seed) {
  play = PlaySettings{};
  play.room = name;
  play.run.multiplePushes = switches.find("me") != std::string_view::npos;
  play.run.silent = switches.find("ns") != std::string_view::npos;
  play.run.seed = seed;
}

// The session the panels act on: none while no room is open, or once a
// script has run.
EditSession* Live() {
  PageEditor& e = Editor();
  return e.session && !e.scripted ? e.session.get() : nullptr;
}

Panels PanelsOf(EditSession& s) { return {s.Room(), s.Editor()}; }

int Start(PageEditor& e, Machine& machine, const std::string& text) {
  e.player =
      std::make_unique<TestPlayer>(TestPlayer{e.machine, e.play, SolutionFileName(e.play.room)});
  e.session = std::make_unique<EditSession>(machine, e.doc, text, *e.g, e.scene, *e.player);
  if (!e.session->Shown()) {
    e.session.reset();
    return 2;
  }
  e.session->onClick = [&e](int x, int y, bool right) {
    return ClickWithTool(PanelsOf(*e.session), e.tool, x, y, right);
  };
  e.session->onPress = [&e](int x, int y) {
    return PressWithTool(PanelsOf(*e.session), e.tool, x, y, e.drag);
  };
  e.session->onHeld = [&e](int x, int y) {
    HeldWithTool(PanelsOf(*e.session), e.tool, x, y, e.drag);
  };
  return 0;
}

}  // namespace

}  // namespace qrk

extern "C" {

// draft: a file of the page's whose text is opened over the room file's,
// as changes not yet saved; empty for none.
EMSCRIPTEN_KEEPALIVE int qrk_edit_open(const char* file, const char* switches, const char* draft) {
  qrk::PageEditor& e = qrk::Editor();
  std::string text;
  if (!qrk::OpenRoom(e, file, text, draft)) return 2;
  e.scriptMachine.reset();
  e.scripted.reset();
  // Live, as under qroomkit -t, a test-play is new each time.
  qrk::SetPlay(e.play, file, switches, e.live.RandomSeed());
  return qrk::Start(e, e.machine, text);
}

// The script's frames, then the editor stays as the script left it, shown
// but no longer taking input.
EMSCRIPTEN_KEEPALIVE int qrk_edit_script(const char* file, const char* script, const char* switches,
                                         uint32_t seed, int fast) {
  qrk::PageEditor& e = qrk::Editor();
  std::string text;
  if (!qrk::OpenRoom(e, file, text, "")) return 2;
  qrk::HeadlessOptions options;
  options.seed = seed;
  options.drawEveryPage = true;
  if (!qrk::ReadToolScript(e.machine, "edit", script, options.events)) return 2;
  qrk::SetPlay(e.play, file, switches, seed);
  e.scriptMachine.reset();
  e.scripted = std::make_unique<qrk::ShownHeadless>(std::move(options), fast != 0);
  e.scriptMachine = std::make_unique<qrk::Machine>(*e.scripted);
  if (const int status = qrk::Start(e, *e.scriptMachine, text); status != 0) return status;
  while (e.session->Frame()) {
  }
  if (e.scripted->HasFrame()) {
    qrk::VideoAdapter last;
    last.memory = e.scripted->LastFrame().pixels;
    last.dac = e.scripted->LastFrame().dac;
    qrk::web::ShowPage(last);
  }
  return 0;
}

// The editor's picture and input back after the page played something
// else in the canvas.
EMSCRIPTEN_KEEPALIVE void qrk_edit_show() {
  qrk::PageEditor& e = qrk::Editor();
  if (qrk::Live()) e.live.SetGraphics(true);
}

EMSCRIPTEN_KEEPALIVE int qrk_edit_frame() {
  qrk::PageEditor& e = qrk::Editor();
  if (!e.session || e.scripted) return 0;
  if (e.session->Frame()) return 1;
  e.session.reset();
  return 0;
}

EMSCRIPTEN_KEEPALIVE int qrk_edit_key(int ascii, int scan) {
  qrk::PageEditor& e = qrk::Editor();
  if (!qrk::Live()) return 0;
  const qrk::BiosKey key{static_cast<uint8_t>(ascii), static_cast<qrk::ScanCode>(scan)};
  return e.session->Do(e.session->Editor().Key(key)) ? 1 : 0;
}

// What the editor's keys ask for, from the page's buttons.
EMSCRIPTEN_KEEPALIVE int qrk_edit_save() {
  qrk::EditSession* s = qrk::Live();
  return s && s->Do(qrk::EditorRequest::kSave) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int qrk_edit_test_play() {
  qrk::EditSession* s = qrk::Live();
  return s && s->Do(qrk::EditorRequest::kTestPlay) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int qrk_edit_keep_play() {
  qrk::EditSession* s = qrk::Live();
  return s && s->Do(qrk::EditorRequest::kKeepPlay) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* qrk_edit_state() {
  qrk::PageEditor& e = qrk::Editor();
  e.state = e.session ? qrk::EditorStateJson(*e.session, e.doc, e.player->solutionFile) : "null";
  return e.state.c_str();
}

// The block in hand for the mouse: kind 1 to 15, 0 to empty, -1 to select.
EMSCRIPTEN_KEEPALIVE void qrk_edit_tool(int kind, int group, int item) {
  qrk::Editor().tool = {kind, group, item != 0};
}

EMSCRIPTEN_KEEPALIVE void qrk_edit_select(int x, int y, int z) {
  if (qrk::EditSession* s = qrk::Live()) {
    s->Editor().Select(
        qrk::CellCoord{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
  }
}

// The tool's block (kind 0: nothing) in the cursor cell.
EMSCRIPTEN_KEEPALIVE void qrk_edit_place() {
  if (qrk::EditSession* s = qrk::Live()) {
    qrk::PlaceTool(qrk::PanelsOf(*s), s->Editor().Cursor(), qrk::Editor().tool);
  }
}

// The cells marked in the view, "x y z" each, one after the other: the
// blocks a search never hit; none to clear them.
EMSCRIPTEN_KEEPALIVE void qrk_edit_mark(const char* cells) {
  qrk::EditSession* s = qrk::Live();
  if (!s) return;
  std::vector<qrk::CellCoord> marked;
  std::vector<int16_t> numbers;
  for (const char* c = cells; *c; ++c) {
    if (*c >= '0' && *c <= '5') numbers.push_back(static_cast<int16_t>(*c - '0'));
  }
  for (size_t i = 0; i + 2 < numbers.size(); i += 3) {
    marked.push_back({numbers[i], numbers[i + 1], numbers[i + 2]});
  }
  s->Editor().Mark(std::move(marked));
}

EMSCRIPTEN_KEEPALIVE void qrk_edit_item(int item) {
  if (qrk::EditSession* s = qrk::Live()) qrk::SetItemAtCursor(qrk::PanelsOf(*s), item != 0);
}

EMSCRIPTEN_KEEPALIVE void qrk_edit_group(int group) {
  if (qrk::EditSession* s = qrk::Live()) qrk::SetGroupAtCursor(qrk::PanelsOf(*s), group);
}

EMSCRIPTEN_KEEPALIVE void qrk_edit_start() {
  if (qrk::EditSession* s = qrk::Live()) qrk::SetStartAtCursor(qrk::PanelsOf(*s));
}

EMSCRIPTEN_KEEPALIVE void qrk_edit_wall_tile(int wall, int row, int column, int open) {
  if (qrk::EditSession* s = qrk::Live(); s && wall >= 0 && wall < qrk::kFaceCount) {
    qrk::SetWallTile(qrk::PanelsOf(*s),
                     qrk::TileSelection{static_cast<qrk::Face>(wall), row, column}, open != 0);
  }
}

// A header value (0 name, then colour, radius, bounce, push) as typed:
// empty when taken, otherwise why not.
EMSCRIPTEN_KEEPALIVE const char* qrk_edit_header(int field, const char* text) {
  static std::string why;
  why.clear();
  if (qrk::EditSession* s = qrk::Live();
      s && field >= 0 && field < static_cast<int>(std::size(qrk::kHeaderFields))) {
    why = qrk::SetHeaderField(qrk::PanelsOf(*s), qrk::kHeaderFields[field].field, text);
  }
  return why.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* qrk_edit_palette() {
  static const std::string palette = qrk::EditorPaletteJson();
  return palette.c_str();
}

// The gems of the groups 4 to 31 (kItemGroupCount), as the editor draws the gem in hand, in
// squares of kGemSquare pixels side by side: red, green, blue and alpha
// bytes, the transparent colour clear. Null before a room is open.
EMSCRIPTEN_KEEPALIVE const uint8_t* qrk_edit_gems() {
  qrk::PageEditor& e = qrk::Editor();
  if (!e.session) return nullptr;
  static std::array<uint8_t, qrk::kPageBytes> page;
  static std::array<uint8_t, qrk::kGemSquare * qrk::kGemSquare * qrk::kItemGroupCount * 4> rgba;
  page.fill(qrk::kTransparentColour);
  qrk::DisplayUnit unit = e.scene.unit;
  unit.drawTarget = page.data();
  auto g = std::make_unique<qrk::GameState>();
  g->itemScreenRadius = qrk::kGemSquare / 2 - 1;
  for (int i = 0; i < qrk::kItemGroupCount; ++i) {
    g->itemScreenX = static_cast<int16_t>(i * qrk::kGemSquare + qrk::kGemSquare / 2);
    g->itemScreenY = qrk::kGemSquare / 2;
    qrk::DrawItemSprite(unit, e.scene.memory.banks, *g, static_cast<uint8_t>((i + 4) * 8));
  }
  const int width = qrk::kGemSquare * qrk::kItemGroupCount;
  for (int y = 0; y < qrk::kGemSquare; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t c = page[y * 320 + x];
      uint8_t* p = &rgba[(y * width + x) * 4];
      for (int k = 0; k < 3; ++k) p[k] = qrk::DacLevelTo8Bit(qrk::GamePalette[c * 3 + k]);
      p[3] = c == qrk::kTransparentColour ? 0 : 0xFF;
    }
  }
  return rgba.data();
}

// The bytes of the room file as it stands; their number in *length.
EMSCRIPTEN_KEEPALIVE const char* qrk_edit_text(int* length) {
  qrk::PageEditor& e = qrk::Editor();
  static const std::string kNone;
  const std::string& text = e.session ? e.session->Editor().Text() : kNone;
  *length = static_cast<int>(text.size());
  return text.data();
}

}  // extern "C"
