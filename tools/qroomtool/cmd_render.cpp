// qroomtool render: the first frame of a play-test as a picture, without a
// window. The same room and seed give the same file, byte for byte.
#include <charconv>
#include <fstream>
#include <memory>
#include <string>

#include "display/backdrop.h"
#include "display/palette.h"
#include "display/vga.h"
#include "math3d/mat4.h"
#include "mouse/mouse.h"
#include "pack/aligned_block.h"
#include "pack/sprite_archive.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "platform/run_time_error.h"
#include "playtest/play_setup.h"
#include "render/ball_view.h"
#include "render/compose_frame.h"
#include "render/room_view.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

namespace {

constexpr std::string_view kUsage =
    "Usage: qroomtool render ROOMFILE OUT.png [--seed N]\n"
    "Draws the first frame of the room's play-test, over the stars of seed N (default 1).\n"
    "Run it in a directory that holds sprites.csp.";

struct RenderOptions {
  std::string room, png;
  uint64_t seed = 1;
};

// Returns the complaint, empty when the command line is good.
std::string ParseOptions(ToolArgs args, RenderOptions& o) {
  size_t positional = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a == "--seed") {
      if (i + 1 >= args.size()) return "--seed needs a value";
      const std::string_view v = args[++i];
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
      if (ec != std::errc() || end != v.data() + v.size()) {
        return "--seed takes a whole number, not " + std::string(v);
      }
    } else if (a.starts_with("--")) {
      return "unknown option " + std::string(a);
    } else if (positional == 0) {
      o.room = std::string(a);
      ++positional;
    } else if (positional == 1) {
      o.png = std::string(a);
      ++positional;
    } else {
      return "one room file and one picture, not " + std::string(a);
    }
  }
  if (positional < 2) return "a room file and a picture file are needed";
  return {};
}

// The start of a play-test as qroomkit -t makes it, up to its first frame:
// the stars, the play set-up with its opening turns, and the first frame's
// view update, which turns by nothing as no key has been read.
void ComposeFirstFrame(Machine& machine, GameState& g, const SpriteBanks& banks, uint64_t seed,
                       AlignedBlock& drawPage) {
  DisplayUnit unit{};
  StartDisplayUnit(unit, machine);
  AllocAligned(drawPage, kMaxAlignedBlock);
  SetDrawTarget(unit, drawPage.data());
  MouseUnit mouse{};
  StartMouseUnit(mouse, machine);
  g.mousePresent = 0;

  machine.SeedRandom(seed);
  AlignedBlock backdrop;
  BuildBackdrop(unit, banks, backdrop, drawPage.data());
  g.elapsedTime = 0;

  SetUpPlay(machine, g, mouse);
  g.keyArrow = 0;
  Mat4RotX(g.stepRotation, g.pendingRotX);
  BuildStepTransform(g);
  UpdateRoomView(g);
  UpdateBallView(g);
  ComposeFrame(g, {unit, banks, mouse, backdrop, drawPage});
}

}  // namespace

int ToolRender(Machine& machine, ToolArgs args) {
  RenderOptions o;
  if (std::string complaint = ParseOptions(args, o); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool render: " + complaint);
    machine.WriteErrorLine(kUsage);
    return 2;
  }
  auto g = std::make_unique<GameState>();
  if (!std::ifstream(o.room)) {
    machine.WriteErrorLine("qroomtool render: " + o.room + " not found");
    return 1;
  }
  RoomFileReport report;
  if (!ReadRoomFile(*g, o.room, &report)) {
    machine.WriteErrorLine("qroomtool render: Invalid roomfile " + o.room);
    for (const RoomFileProblem& p : report.problems) {
      machine.WriteErrorLine(o.room + ":" + std::to_string(p.line) + ":" +
                             std::to_string(p.column) + ": " + p.message);
    }
    return 1;
  }
  SpriteBanks banks;
  if (IoStatus s = TryLoadSprites(banks, "sprites.csp"); !s.ok()) {
    machine.WriteErrorLine(s.code == kFileNotFound
                               ? "qroomtool render: sprites.csp not found in the current directory"
                               : "qroomtool render: sprites.csp: " + s.detail);
    return 1;
  }
  AlignedBlock drawPage;
  ComposeFirstFrame(machine, *g, banks, o.seed, drawPage);
  std::string error;
  if (!WritePagePng(o.png, drawPage.data(), GamePalette, error)) {
    machine.WriteErrorLine("qroomtool render: " + o.png + ": " + error);
    return 1;
  }
  return 0;
}

}  // namespace qrk
