// The page's program: the commands the page (page.js) runs, each given as
// its words, one a line, in the page's files (the current directory holds
// sprites.csp, rooms.dat and the room files). Console lines go to the page.
//   rooms                     the rooms of rooms.dat, "N<tab>name" a line
//   extract N OUT             as qroomtool extract
//   check FILE                as qroomtool check
//   live FILE ...             as qroomtool play --window, played in the page
//   play [--fast] FILE ...    as qroomtool play with its --script, shown in
//                             the page at real speed or as fast as it runs
#include <emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/room_archive.h"
#include "platform/dos_file.h"
#include "platform/headless/play_script.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/web/web_backend.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

namespace {

std::vector<std::string_view> Words(std::string_view command) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (start <= command.size()) {
    size_t end = command.find('\n', start);
    if (end == std::string_view::npos) end = command.size();
    if (end > start) words.push_back(command.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

int ListRooms(Machine& machine) {
  std::vector<uint8_t> bytes;
  if (const IoStatus status = ReadWholeFile(kArchiveName, bytes); !status.ok()) {
    machine.WriteErrorLine(std::string(kArchiveName) + ": " + status.detail);
    return 1;
  }
  const ArchiveScan scan = ScanArchive(bytes);
  for (size_t i = 0; i < scan.blocks.size(); ++i) {
    RoomRecord record{};
    std::string problem;
    if (UnpackRoom(bytes, scan.blocks[i], record, problem)) {
      machine.WriteLine(std::to_string(i + 1) + "\t" + RoomName(record));
    }
  }
  return 0;
}

// A room played live is new each time, as under qroomkit -t: the random
// seed and the time of day come from the clock, unless the page's own
// options (after these) give them; a recording keeps both.
int LivePlay(Machine& machine, ToolArgs args) {
  if (args.empty()) return 2;
  WebBackend device;
  const std::string seed = std::to_string(device.RandomSeed());
  const std::string clock = ClockText(device.TimeOfDay());
  std::vector<std::string_view> words = {args[0], "--seed", seed, "--clock", clock};
  words.insert(words.end(), args.begin() + 1, args.end());
  return ToolPlayOn(machine, words, device, false);
}

int ScriptedPlay(Machine& machine, ToolArgs args) {
  const bool fast = !args.empty() && args[0] == "--fast";
  WebBackend device;
  return ToolPlayOn(machine, fast ? args.subspan(1) : args, device, fast);
}

int Run(Machine& machine, std::string_view command) {
  const std::vector<std::string_view> words = Words(command);
  if (words.empty()) return 2;
  const ToolArgs args = ToolArgs(words).subspan(1);
  if (words[0] == "rooms") return ListRooms(machine);
  if (words[0] == "extract") return ToolExtract(machine, args);
  if (words[0] == "check") return ToolCheck(machine, args);
  if (words[0] == "live") return LivePlay(machine, args);
  if (words[0] == "play") return ScriptedPlay(machine, args);
  machine.WriteErrorLine("unknown command " + std::string(words[0]));
  return 2;
}

// The page's machine, for as long as the page is open.
struct PageMachine {
  PageMachine() { InstallHeapErrorHandler(machine); }
  WebBackend backend;
  Machine machine{backend};
};

}  // namespace

}  // namespace qrk

extern "C" EMSCRIPTEN_KEEPALIVE int qrk_page_run(const char* command) {
  static qrk::PageMachine page;
  return qrk::Run(page.machine, command);
}
