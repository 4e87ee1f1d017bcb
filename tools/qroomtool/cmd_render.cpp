// qroomtool render: the first frame of a play-test as a picture, without a
// window, or the frame after some turn keys. The same room, seed and keys
// give the same file, byte for byte.
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "display/palette.h"
#include "platform/file_in_place.h"
#include "platform/headless/play_script.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "playtest/play_loop.h"
#include "playtest/play_scene.h"
#include "room/game_state.h"
#include "session/installed_data.h"
#include "session/room_file_check.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

namespace {

constexpr OptionHelp kRenderOptions[] = {
    {"--seed", "N", "the random seed of the stars (default 1)"},
    {"--turn", "KEYS",
     "the frame that reads the last of these turn keys, one a frame, as in \"Ins Left Left\": "
     "Up, Down, Left, Right, Home, PgDn, Ins"},
    kVerboseOption,
};

struct RenderOptions {
  std::string room, png;
  uint64_t seed = 1;
  bool verbose = false;
  std::vector<ScanCode> turn;
};

// The turn keys, separated by spaces; returns the complaint, empty when
// they are good.
std::string ParseTurnKeys(std::string_view text, std::vector<ScanCode>& keys) {
  while (!text.empty()) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    // The last name has no space after it, so find gives npos and min cuts that to the text's
    // length. In "Ins Left" the first pass takes 0 to 3 and leaves " Left", the second takes 1 to
    // 5 and leaves nothing.
    const size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view name = text.substr(start, end - start);
    const std::optional<BiosKey> key = NamedKey(name);
    // A key that carries a character is refused even when it has a name, and so is a named key
    // that does not turn the room.
    if (!key || key->ascii != 0 || !TurnsTheRoom(key->scan)) {
      return "--turn takes the turn keys Up, Down, Left, Right, Home, PgDn and Ins, not " +
             std::string(name);
    }
    keys.push_back(key->scan);
    text.remove_prefix(end);
  }
  return {};
}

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
    } else if (a == "--turn") {
      if (i + 1 >= args.size()) return "--turn needs its keys";
      if (std::string bad = ParseTurnKeys(args[++i], o.turn); !bad.empty()) return bad;
    } else if (a == "--verbose") {
      o.verbose = true;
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

}  // namespace

constexpr CommandHelp kRenderHelp = {
    "render", "ROOMFILE OUT.png", "a play-test's first frame as a picture",
    "Draws the first frame of the room's play-test as a picture, without a window and without "
    "the pointer, or the frame after some turn keys. The same room, seed and keys give the same "
    "file, byte for byte. Run it in a directory that holds sprites.csp.",
    kRenderOptions};

int ToolRender(Machine& machine, ToolArgs args) {
  RenderOptions o;
  if (std::string complaint = ParseOptions(args, o); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool render: " + complaint);
    machine.WriteErrorLine(UsageText(kRenderHelp));
    return 2;
  }
  auto g = std::make_unique<GameState>();
  if (const int status = ReadToolRoomFile(machine, "render", o.room, *g); status != 0) {
    return status;
  }
  PlayScene scene;
  std::string sprites;
  if (!LoadCommandSprites(machine, "render", o.verbose, scene.memory.banks, sprites)) return 1;
  ReadyFirstFrame(machine, *g, scene, o.seed);
  ReadyFramesAfter(*g, o.turn);
  ComposeScene(*g, scene);
  std::string error;
  if (!WritePagePng(o.png, scene.memory.drawPage.data(), GamePalette, error)) {
    machine.WriteErrorLine("qroomtool render: " + o.png + ": " + error);
    return WriteFailureStatus(o.png);
  }
  return 0;
}

}  // namespace qrk
