// qroomtool edit: the room editor, in a window, or on the headless machine
// with the keys and clicks of a script.
#include <memory>
#include <string>

#include "editor/edit_session.h"
#include "editor/room_document.h"
#include "platform/headless/headless_backend.h"
#include "platform/load_sdl_backend.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "playtest/play_scene.h"
#include "room/game_state.h"
#include "room/room_file_name.h"
#include "room/room_file_reader.h"
#include "session/installed_data.h"
#include "session/play_run.h"
#include "session/play_settings.h"
#include "session/room_file_check.h"
#include "session/script_file.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

namespace {

constexpr OptionHelp kEditOptions[] = {
    {"-me", "", "for the test-play: several pushes at once"},
    {"-ns", "", "for the test-play: no sound"},
    {"--script", "FILE",
     "no window: the keys and clicks of FILE, written as for qroomtool play (F key K, F mouse "
     "X Y, F press left, F release left, F shot FILE); it ends once the script is spent, "
     "saving only at its Ctrl+S"},
    {"--seed", "N",
     "the random seed of the test-play (default 1), and with --script of the editor's stars"},
    kVerboseOption,
};

struct EditOptions {
  std::string script;
  bool verbose = false;
  PlaySettings play;         // the test-play's (its room the one edited), else play's defaults
  HeadlessOptions headless;  // the editor's own machine, with --script
};

std::string ParseOptions(ToolArgs args, EditOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    std::string complaint;
    if (!a.starts_with('-') && o.play.room.empty()) {
      o.play.room = WithRoomFileExtension(a);
    } else if (TakeRunOption(args, i, kEditTakes, o.play.run, complaint)) {
      if (!complaint.empty()) return complaint;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (i + 1 >= args.size()) {
      return "unknown option or missing value: " + std::string(a);
    } else if (a == "--script") {
      o.script = std::string(args[++i]);
    } else {
      return "unknown option " + std::string(a);
    }
  }
  o.headless.seed = HeadlessOf(o.play.run).seed;  // the stars', as the test-play's
  return o.play.room.empty() ? "a room file is needed" : "";
}

}  // namespace

constexpr CommandHelp kEditHelp = {
    "edit", "ROOMFILE", "the room editor",
    "Edits the room in its own 3-D view; a missing file starts a new room, written on the first "
    "save (Ctrl+S). F1 in the editor lists the keys; T test-plays the room as it stands, as "
    "qroomtool play --window plays it, and R then keeps that play as the room's solution file "
    "(room.txt: room.solution).",
    kEditOptions};

int ToolEdit(Machine& machine, ToolArgs args) {
  EditOptions o;
  if (std::string complaint = ParseOptions(args, o); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool edit: " + complaint);
    machine.WriteErrorLine(UsageText(kEditHelp));
    return 2;
  }

  // A file that does not read is not opened, and nothing is written.
  RoomDocument doc;
  std::string error;
  auto g = std::make_unique<GameState>();
  std::string text;
  switch (OpenRoomDocument(o.play.room, doc, error)) {
    case OpenResult::kUnreadable:
      machine.WriteErrorLine("qroomtool edit: " + o.play.room + ": " + error);
      return 2;
    case OpenResult::kOpened: {
      RoomFileReport report;
      text = doc.onDisk;
      if (!ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()},
                         &report)) {
        ReportInvalidRoom(machine, "edit", o.play.room, report);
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
  if (!LoadCommandSprites(machine, "edit", o.verbose, scene.memory.banks, o.play.spriteArchive)) {
    return 2;
  }

  // T: the room as the editor's text reads, played on the editor's device
  // as qroomtool play --window plays a room file, its end said on the
  // console.
  const TestPlayer player{machine, o.play, SolutionFileName(o.play.room)};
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
