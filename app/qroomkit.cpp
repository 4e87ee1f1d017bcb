#include "app/qroomkit.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/room_archive.h"
#include "app/start_up_checks.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "playtest/run_play_test.h"
#include "room/game_state.h"
#include "room/number_text.h"
#include "room/room_file_name.h"
#include "room/room_file_reader.h"

namespace qrk {

namespace {

constexpr size_t kArgumentLimit = 255;

struct CommandLine {
  int argc;
  const char* const* argv;

  // Argument i (from 1) as the run time hands it over: at most 255 characters.
  std::string Arg(int i) const {
    // An argument that was not given reads as an empty string, so callers need no check of their
    // own.
    return i < argc ? std::string(std::string_view(argv[i]).substr(0, kArgumentLimit)) : "";
  }
};

void Usage(Machine& machine) {
  machine.WriteLine("Usage:");
  machine.WriteLine("  qroomkit.exe -t <roomfile> [-me] [-ns]");
  machine.WriteLine("  qroomkit.exe -a <roomfile>");
  machine.WriteLine("  qroomkit.exe -d <room_number>");
  machine.WriteLine("");
}

// The room file of -t and -a: its completed name, once it has been
// read cleanly into g; false after saying why not.
bool ReadRoomArgument(Machine& machine, const CommandLine& args, GameState& g, std::string& name) {
  // name is set before anything can fail, because both messages below print the completed form.
  name = CompleteRoomFileName(args.Arg(2));
  DosFile probe;
  if (!probe.Open(name, DosFile::Mode::kRead).ok()) {
    machine.WriteLine(name + " not found");
    machine.WriteLine("");
    return false;
  }
  probe.Close();
  if (!ReadRoomFile(g, name)) {
    machine.WriteLine("Invalid roomfile " + name);
    machine.WriteLine("");
    return false;
  }
  return true;
}

void PlayTestCommand(Machine& machine, const CommandLine& args, GameState& g) {
  std::string name;
  if (!ReadRoomArgument(machine, args, g, name)) return;
  ReadPlayTestSwitches(g, args.argc, args.argv);
  if (!CheckSpriteFileAndMemory(machine)) return;
  RunPlayTest(machine, g);
}

void AddCommand(Machine& machine, const CommandLine& args, GameState& g) {
  std::string name;
  if (!ReadRoomArgument(machine, args, g, name)) return;
  if (!CheckArchiveAndMemory(machine)) return;
  const uint8_t room = AddRoomToArchive(machine, g);
  // On 0 the reason has been printed already, so only the closing empty line follows.
  if (room != 0) machine.WriteLine("OK, '" + name + "' added as room " + std::to_string(room));
  machine.WriteLine("");
}

void DeleteCommand(Machine& machine, const CommandLine& args) {
  if (!CheckArchivePresent(machine)) return;
  const std::string typed = args.Arg(2);
  int32_t n = 0;
  // The range is checked before the cast below: 65636 cut to 16 bits would become 100 and delete
  // the wrong room.
  if (ParseNumberText(typed, n) != NumberText::kOk || n < INT16_MIN || n > INT16_MAX) {
    machine.WriteLine("Invalid room number: " + typed);
    machine.WriteLine("");
    return;
  }
  DeleteRoomFromArchive(machine, static_cast<int16_t>(n), typed);
  machine.WriteLine("");
}

}  // namespace

void ReadPlayTestSwitches(GameState& g, int argc, const char* const* argv) {
  const CommandLine args{argc, argv};
  // Both defaults are written first, so an absent switch overrides whatever g held.
  g.pushMode = 1;
  g.soundOn = 1;
  for (int i = 3; i <= 4 && i < argc; ++i) {
    const std::string option = args.Arg(i);
    if (option == "-me") {
      g.pushMode = 2;
    } else if (option == "-ns") {
      g.soundOn = 0;
    }
  }
}

int QroomkitMain(Machine& machine, int argc, const char* const* argv) {
  machine.WriteLine("");
  machine.WriteLine("Quorbix room editor");
  const CommandLine args{argc, argv};
  // Each command needs an operand, so an option on its own gets the usage text, even an unknown
  // one.
  if (argc < 3) {
    Usage(machine);
    return 0;
  }
  const std::string option = args.Arg(1);
  if (option == "-t") {
    auto g = std::make_unique<GameState>();
    PlayTestCommand(machine, args, *g);
  } else if (option == "-a") {
    auto g = std::make_unique<GameState>();
    AddCommand(machine, args, *g);
  } else if (option == "-d") {
    DeleteCommand(machine, args);
  } else {
    machine.WriteLine("Invalid option: " + option);
    machine.WriteLine("");
  }
  // Refused commands and invalid options end with status 0 too; only the printed text tells them
  // apart.
  return 0;
}

}  // namespace qrk
