// qroomtool: what a room designer needs beyond qroomkit's three commands.
#include <string_view>
#include <vector>

#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/system_backend.h"
#include "tools/qroomtool/command_help.h"

int main(int argc, char** argv) {
  qrk::SystemBackend backend;
  qrk::Machine machine(backend);
  qrk::InstallHeapErrorHandler(machine);
  qrk::ReportFileSizeLimitAsWriteError();
  const std::string_view name = argc < 2 ? "" : argv[1];
  if (name == "--help" || name == "-h") {
    machine.WriteLines(qrk::ToolUsageText());
    return 0;
  }
  if (name == "--version") {
    machine.WriteLine(std::string(qrk::kToolName) + " " + std::string(qrk::ToolVersion()));
    return 0;
  }
  const std::vector<std::string_view> args(argv + std::min(argc, 2), argv + argc);
  for (const qrk::ToolCommand& c : qrk::ToolCommands()) {
    if (c.help.name == name) return qrk::RunToolCommand(machine, c, args);
  }
  if (!name.empty()) machine.WriteErrorLine("qroomtool: unknown command " + std::string(name));
  machine.WriteErrorLine(qrk::ToolUsageText());
  return 2;
}
