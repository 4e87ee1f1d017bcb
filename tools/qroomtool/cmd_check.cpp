// qroomtool check: reads room files as qroomkit does and prints what the
// reader says of each: every error with its line and column, and the
// warnings about what reads but will not play as it looks. The exit status
// is 0 when every file reads, 1 when one does not, 2 when one cannot be read.
#include <algorithm>
#include <memory>
#include <string>

#include "app/room_file_name.h"
#include "platform/machine.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tools/qroomtool/commands.h"
#include "tools/qroomtool/tool_room_file.h"

namespace qrk {

namespace {

std::string Counted(int n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Prints the file's findings; returns its exit status.
int CheckFile(Machine& machine, const std::string& file) {
  auto g = std::make_unique<GameState>();
  RoomFileReport report;
  const bool ok = ReadRoomFile(*g, file, &report);
  const int warnings = report.Count(Severity::kWarning);
  if (ok) {
    std::string summary = file + ": ok, " + Counted(g->blocksLeft, "block");
    if (warnings > 0) summary += ", " + Counted(warnings, "warning");
    machine.WriteLine(summary);
  } else if (!report.unreadable) {
    std::string summary = file + ": invalid, " + Counted(report.Count(Severity::kError), "error");
    if (warnings > 0) summary += ", " + Counted(warnings, "warning");
    machine.WriteLine(summary);
  }
  for (const RoomDiagnostic& d : report.diagnostics) machine.WriteLine(DiagnosticLine(file, d));
  return ok ? 0 : report.unreadable ? 2 : 1;
}

}  // namespace

int ToolCheck(Machine& machine, ToolArgs args) {
  if (args.empty()) {
    machine.WriteErrorLine("Usage: qroomtool check ROOMFILE...");
    return 2;
  }
  int status = 0;
  for (std::string_view arg : args) {
    status = std::max(status, CheckFile(machine, CompleteRoomFileName(arg)));
  }
  return status;
}

}  // namespace qrk
