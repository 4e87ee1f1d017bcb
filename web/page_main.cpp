// The page's program: the commands the page (page.js) runs, each given as
// its words, one a line, in the page's files (the current directory holds
// sprites.csp, rooms.dat and the room files). Console lines go to the page.
//   rooms                     the rooms of rooms.dat, "N<tab>name" a line
//   extract N OUT             as qroomtool extract
//   check FILE                as qroomtool check
//   live FILE [P...]          as qroomtool play --window, played in the page
//   play FILE SCRIPT [P...]   as qroomtool play --script SCRIPT, shown in the
//                             page at real speed or, with fast=1, as fast
//                             as it runs
// where each P is a parameter of the page's address, NAME=VALUE: fast=1,
// from=F (play, as --from F), and the options of the run that the page
// takes (session/run_options.h: seed=N, me=1, ns=1); the others are not the
// program's. Both write the final state and the last frame, and a run at
// real speed its recording, to /out/.
#include <emscripten.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/extract_room.h"
#include "app/room_archive.h"
#include "platform/dos_file.h"
#include "platform/file_in_place.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/web/web_backend.h"
#include "room/number_text.h"
#include "room/room_file_name.h"
#include "session/play_run.h"
#include "session/room_file_check.h"
#include "session/run_options.h"

namespace qrk {

namespace {

using Words = std::span<const std::string_view>;

std::vector<std::string_view> WordsOf(std::string_view command) {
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

int Extract(Machine& machine, Words args) {
  int32_t n = 0;
  if (args.size() != 2 || ParseNumberText(args[0], n) != NumberText::kOk) {
    machine.WriteErrorLine("Usage: qroomtool extract N [OUT]");
    return 2;
  }
  std::string text, why;
  if (!ExtractRoom(n, text, why)) {
    machine.WriteErrorLine("qroomtool extract: " + why);
    return 1;
  }
  const std::string out(args[1]);
  if (why = WriteFileInPlace(out, text); !why.empty()) {
    machine.WriteErrorLine("qroomtool extract: " + out + ": " + why);
    return WriteFailureStatus(out);
  }
  return 0;
}

// Where a play on the page leaves what page.js shows.
constexpr char kStateFile[] = "/out/state.json";
constexpr char kFrameFile[] = "/out/last.png";
constexpr char kRecordingFile[] = "/out/recording.script";

// s with the room file and the address's parameters, played on the page.
int PlayOnPage(Machine& machine, std::string_view room, Words parameters, PlaySettings s,
               WebBackend& device) {
  s.room = WithRoomFileExtension(room);
  s.state = kStateFile;
  s.png = kFrameFile;
  for (std::string_view p : parameters) {
    std::string complaint;
    if (TakeAddressOption(p, s.run, complaint) && !complaint.empty()) {
      machine.WriteErrorLine("qroomtool play: " + complaint);
      machine.WriteErrorLine(UsageText(kPlayHelp));
      return kPlayTrouble;
    }
  }
  return Play(machine, s, &device).status;
}

// A room played live is new each time, as under qroomkit -t: the random
// seed and the time of day come from the clock, unless the address gives
// them; a recording keeps both.
int LivePlay(Machine& machine, Words args) {
  if (args.empty()) return 2;
  WebBackend device;
  PlaySettings s;
  s.run.seed = device.RandomSeed();
  s.run.startTimeOfDay = device.TimeOfDay();
  s.record = kRecordingFile;
  return PlayOnPage(machine, args[0], args.subspan(1), s, device);
}

int ScriptedPlay(Machine& machine, Words args) {
  if (args.size() < 2) return 2;
  WebBackend device;
  PlaySettings s;
  s.script = std::string(args[1]);
  const Words parameters = args.subspan(2);
  s.fast = std::find(parameters.begin(), parameters.end(), "fast=1") != parameters.end();
  // At real speed it can be taken over or branched: it is recorded too.
  if (!s.fast) s.record = kRecordingFile;
  for (std::string_view p : parameters) {
    if (!p.starts_with("from=")) continue;
    int32_t frame = 0;
    if (ParseNumberText(p.substr(5), frame) != NumberText::kOk || frame < 1) {
      machine.WriteErrorLine("qroomtool play: from= takes a frame, a whole number from 1 on");
      return kPlayTrouble;
    }
    s.from = frame;
  }
  return PlayOnPage(machine, args[0], parameters, s, device);
}

int Run(Machine& machine, std::string_view command) {
  const std::vector<std::string_view> words = WordsOf(command);
  if (words.empty()) return 2;
  const Words args = Words(words).subspan(1);
  if (words[0] == "rooms") return ListRooms(machine);
  if (words[0] == "extract") return Extract(machine, args);
  if (words[0] == "check") return CheckRoomFiles(machine, args);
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
