// qroomtool: what a room designer needs beyond qroomkit's three commands.
#include <string_view>
#include <vector>

#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/system_backend.h"
#include "tools/qroomtool/commands.h"

namespace {

// A row of the command table. main compares name exactly, case included, with the first argument
// and calls run with the words after it. usage is one line of help, padded with spaces so that the
// descriptions line up.
struct Command {
  std::string_view name;
  int (*run)(qrk::Machine&, qrk::ToolArgs);
  std::string_view usage;
};

constexpr Command kCommands[] = {
    {"check", qrk::ToolCheck, "check ROOMFILE...          explain what is wrong with room files"},
    {"list", qrk::ToolList, "list                       the rooms of rooms.dat"},
    {"extract", qrk::ToolExtract, "extract N [OUT]            room N of rooms.dat as a room file"},
    {"init", qrk::ToolInit, "init                       create an empty rooms.dat"},
    {"replace", qrk::ToolReplace,
     "replace N ROOMFILE         put a room file in the place of room N"},
    {"sprites", qrk::ToolSprites, "sprites OUT.png            contact sheet of sprites.csp"},
    {"render", qrk::ToolRender,
     "render ROOMFILE OUT.png    a play-test's first frame, or one after --turn KEYS"},
    {"play", qrk::ToolPlay, "play ROOMFILE [options]    a play-test, by a script or in its window"},
    {"edit", qrk::ToolEdit, "edit ROOMFILE [options]    the room editor"},
    {"solve", qrk::ToolSolve, "solve ROOMFILE [options]   a script that clears the room"},
};

// Prints a line for each row of kCommands, so a command added to the table is listed without a
// change here. The 2 it returns becomes the exit status for a missing or unknown command.
int Usage(qrk::Machine& machine) {
  machine.WriteLine("Usage: qroomtool COMMAND [ARGUMENTS]");
  for (const Command& c : kCommands) machine.WriteLine("  qroomtool " + std::string(c.usage));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qrk::SystemBackend backend;
  qrk::Machine machine(backend);
  qrk::InstallHeapErrorHandler(machine);
  qrk::ReportFileSizeLimitAsWriteError();
  if (argc < 2) return Usage(machine);
  const std::string_view name = argv[1];
  // The views point into argv, which outlives the run. With argc 2 both ends are argv + 2 and the
  // list is empty; the argc test above keeps the range from running backwards.
  std::vector<std::string_view> args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (c.name == name) return c.run(machine, args);
  }
  return Usage(machine);
}
