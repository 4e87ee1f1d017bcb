#include "session/room_file_check.h"

#include <algorithm>
#include <memory>

#include "platform/dos_file.h"
#include "platform/machine.h"
#include "room/counted_text.h"
#include "room/game_state.h"
#include "room/room_file_name.h"
#include "room/room_file_reader.h"

namespace qrk {

std::string DiagnosticLine(const std::string& file, const RoomDiagnostic& d) {
  std::string line = file + ":";
  if (d.line > 0) line += std::to_string(d.line) + ":";
  if (d.line > 0 && d.column > 0) line += std::to_string(d.column) + ":";
  return line + " " + (d.severity == Severity::kWarning ? "warning: " : "") + d.text;
}

int CheckRoomFile(Machine& machine, const std::string& file, GameState& g, bool quietIfRead) {
  RoomFileReport report;
  const bool ok = ReadRoomFile(g, file, &report);
  if (ok && quietIfRead) return 0;
  const int warnings = report.Count(Severity::kWarning);
  if (ok) {
    std::string summary = file + ": ok, " + CountedText(g.blocksLeft, "block");
    if (warnings > 0) summary += ", " + CountedText(warnings, "warning");
    machine.WriteLine(summary);
  } else if (!report.unreadable) {
    std::string summary =
        file + ": invalid, " + CountedText(report.Count(Severity::kError), "error");
    if (warnings > 0) summary += ", " + CountedText(warnings, "warning");
    machine.WriteLine(summary);
  }
  for (const RoomDiagnostic& d : report.diagnostics) machine.WriteLine(DiagnosticLine(file, d));
  return ok ? 0 : report.unreadable ? 2 : 1;
}

int CheckRoomFiles(Machine& machine, std::span<const std::string_view> names) {
  if (names.empty()) {
    machine.WriteErrorLine("Usage: qroomtool check ROOMFILE...");
    return 2;
  }
  int status = 0;
  for (std::string_view name : names) {
    auto g = std::make_unique<GameState>();
    status = std::max(status, CheckRoomFile(machine, WithRoomFileExtension(name), *g));
  }
  return status;
}

int ReadToolRoomFile(Machine& machine, std::string_view command, const std::string& name,
                     GameState& g) {
  const std::string prefix = "qroomtool " + std::string(command) + ": ";
  DosFile probe;
  if (const IoStatus opened = probe.Open(name, DosFile::Mode::kRead); !opened.ok()) {
    if (IsNotRegularFile(opened)) {
      machine.WriteErrorLine(prefix + name + ": " + kNotRegularFile);
      return 2;
    }
    machine.WriteErrorLine(prefix + name + " not found");
    return 1;
  }
  probe.Close();
  RoomFileReport report;
  if (ReadRoomFile(g, name, &report)) return 0;
  ReportInvalidRoom(machine, command, name, report);
  return 1;
}

void ReportInvalidRoom(Machine& machine, std::string_view command, const std::string& name,
                       const RoomFileReport& report) {
  machine.WriteErrorLine("qroomtool " + std::string(command) + ": Invalid roomfile " + name);
  for (const RoomDiagnostic& d : report.diagnostics) {
    if (d.severity == Severity::kError) machine.WriteErrorLine(DiagnosticLine(name, d));
  }
}

}  // namespace qrk
