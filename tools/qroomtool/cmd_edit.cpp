// qroomtool edit: the room editor, in a window, or on the headless machine
// with the keys and clicks of a script.
#include <memory>
#include <string>

#include "app/room_file_name.h"
#include "editor/edit_session.h"
#include "editor/room_document.h"
#include "pack/sprite_archive.h"
#include "platform/headless/headless_backend.h"
#include "platform/load_sdl_backend.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "platform/run_time_error.h"
#include "playtest/frame_driver.h"
#include "playtest/headless_play.h"
#include "playtest/play_scene.h"
#include "playtest/play_trace.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tools/qroomtool/commands.h"
#include "tools/qroomtool/play_run.h"
#include "tools/qroomtool/tool_room_file.h"
#include "tools/qroomtool/tool_script.h"

namespace qrk {

namespace {

constexpr std::string_view kUsage =
    "Usage: qroomtool edit ROOMFILE [-me] [-ns] [--script FILE] [--seed N]\n"
    "Edits the room in its own 3-D view; a missing file starts a new room, written on the\n"
    "first save (Ctrl+S). F1 in the editor lists the keys; T test-plays the room as it\n"
    "stands, as qroomtool play --window plays it, and R then keeps that play as the\n"
    "room's solution file (room.txt: room.solution).\n"
    "  -me, -ns       for the test-play: several pushes at once; no sound\n"
    "  --script FILE  no window: the keys and clicks of FILE, written as for qroomtool play\n"
    "                 (F key K, F mouse X Y, F press left, F release left, F shot FILE);\n"
    "                 it ends once the script is spent, saving only at its Ctrl+S\n"
    "  --seed N       the random seed of the test-play (default 1), and with --script of\n"
    "                 the editor's stars";

struct EditOptions {
  std::string room;
  std::string script;
  PlaySettings play;         // the test-play's, otherwise qroomtool play's defaults
  HeadlessOptions headless;  // the editor's own machine, with --script
};

std::string ParseOptions(ToolArgs args, EditOptions& o) {
  if (args.empty()) return "a room file is needed";
  o.room = o.play.room = WithRoomFileExtension(args[0]);
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "-me") {
      o.play.multiplePushes = true;
    } else if (a == "-ns") {
      o.play.silent = true;
    } else if (i + 1 >= args.size()) {
      return "unknown option or missing value: " + std::string(a);
    } else if (a == "--script") {
      o.script = std::string(args[++i]);
    } else if (a == "--seed") {
      const auto n = ParseWholeNumber<uint64_t>(args[++i], 0, UINT64_MAX);
      if (!n) return "--seed takes a whole number, not " + std::string(args[i]);
      o.headless.seed = o.play.headless.seed = *n;
    } else {
      return "unknown option " + std::string(a);
    }
  }
  return {};
}

// T: the room as the editor's text reads, played on the editor's device as
// qroomtool play --window plays a room file, its end said on the console.
TestPlayer EditorTestPlay(Machine& console, const EditOptions& o) {
  auto play = [&console, &o](Backend& device, const std::string& text, TestPlayResult& result,
                             std::string& why) {
    auto g = std::make_unique<GameState>();
    if (!ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
      why = "the room does not read";
      return false;
    }
    SetPlaySwitches(*g, o.play);
    // Its window is the editor's, which stays open when it ends.
    const auto keepWindow = [](FrameDriver& driver) { driver.KeepWindowOpen(true); };
    PlayTrace trace;
    const std::unique_ptr<HeadlessPlay> run = ShownPlay(device, o.play, *g, nullptr, keepWindow);
    PlayOutcome outcome = PlayOnce(console, *run, trace, o.play, 1, true);
    if (outcome.end.empty()) {
      why = "it cannot be shown";
      return false;
    }
    result = {std::move(outcome.end), std::move(outcome.recording)};
    return true;
  };
  return {play, SolutionFileName(o.room)};
}

}  // namespace

int ToolEdit(Machine& machine, ToolArgs args) {
  EditOptions o;
  if (std::string complaint = ParseOptions(args, o); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool edit: " + complaint);
    machine.WriteErrorLine(kUsage);
    return 2;
  }

  // A file that does not read is not opened, and nothing is written.
  RoomDocument doc;
  std::string error;
  auto g = std::make_unique<GameState>();
  std::string text;
  switch (OpenRoomDocument(o.room, doc, error)) {
    case OpenResult::kUnreadable:
      machine.WriteErrorLine("qroomtool edit: " + o.room + ": " + error);
      return 2;
    case OpenResult::kOpened: {
      RoomFileReport report;
      text = doc.onDisk;
      if (!ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                         &report)) {
        ReportInvalidRoom(machine, "edit", o.room, report);
        return 2;
      }
      break;
    }
    case OpenResult::kMissing:
      if (!StartNewRoom(*g, text, error)) {
        machine.WriteErrorLine("qroomtool edit: " + error);
        return 2;
      }
      break;
  }

  if (!o.script.empty() && !ReadToolScript(machine, "edit", o.script, o.headless.events)) {
    return 2;
  }
  PlayScene scene;
  if (IoStatus s = TryLoadSprites(scene.memory.banks, "sprites.csp"); !s.ok()) {
    machine.WriteErrorLine(s.code == kFileNotFound
                               ? "qroomtool edit: sprites.csp not found in the current directory"
                               : "qroomtool edit: sprites.csp: " + s.detail);
    return 2;
  }

  const TestPlayer player = EditorTestPlay(machine, o);
  if (o.script.empty()) {
    // The window comes from the SDL module, loaded only now.
    const std::unique_ptr<Backend> window = LoadSdlBackend();
    Machine editor(*window);
    const EditResult result = RunEditSession(editor, doc, text, *g, scene, player);
    return result.graphics && !result.saveFailed ? 0 : 2;
  }
  HeadlessBackend backend(std::move(o.headless));
  bool shotsFailed = false;
  backend.onShot = [&](const std::string& file, const CapturedFrame& frame) {
    std::string why;
    if (!WritePagePng(file, frame.pixels.data(), frame.dac, why)) {
      machine.WriteErrorLine("qroomtool edit: " + file + ": " + why);
      shotsFailed = true;
    }
  };
  Machine editor(backend);
  const EditResult result = RunEditSession(editor, doc, text, *g, scene, player);
  machine.WriteLine("left after " + std::to_string(backend.PagesShown()) + " frames" +
                    (result.unsaved ? ", changes not saved" : ""));
  return shotsFailed || result.saveFailed ? 2 : 0;
}

}  // namespace qrk
