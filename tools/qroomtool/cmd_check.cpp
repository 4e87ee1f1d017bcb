// qroomtool check: reads room files as qroomkit does and explains, by line
// and column, what keeps one from reading, then what reads but cannot play
// well.
#include <charconv>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

namespace {

std::string Real(float v) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

bool InRoom(int16_t c) { return c >= 0 && c <= 5; }

void Warnings(Machine& machine, const std::string& file, const GameState& g,
              const RoomFileReport& report) {
  auto warn = [&](int line, const std::string& what) {
    machine.WriteLine(file + ":" + std::to_string(line) + ": warning: " + what);
  };
  const CellCoord& s = g.ballCell;
  const std::string start =
      "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.z) + ")";
  if (!InRoom(s.x) || !InRoom(s.y) || !InRoom(s.z)) {
    warn(report.startLine, "the start cell " + start + " lies outside the room (0 to 5)");
  } else if (g.cellCodes[CellIndex(s.x, s.y, s.z)] >= 128) {
    warn(report.rowLines[s.y * 6 + s.z], "the start cell " + start + " holds a block");
  }
  if (g.ballRadius == 0) {
    warn(report.radiusLine, "the ball radius is 0");
  } else if (g.ballRadius >= 32) {
    warn(report.radiusLine,
         "the ball radius " + std::to_string(g.ballRadius) + " is a cell or more");
  }
  if (g.bounceFactor < 0) {
    warn(report.bounceLine, "the bounce factor " + Real(g.bounceFactor) + " is negative");
  }
  if (g.blocksLeft == 0) warn(report.rowLines[5], "the room has no blocks: it is cleared at once");
}

}  // namespace

int ToolCheck(Machine& machine, ToolArgs args) {
  if (args.empty()) {
    machine.WriteErrorLine("Usage: qroomtool check ROOMFILE...");
    return 2;
  }
  bool allValid = true;
  bool allFiles = true;
  for (std::string_view arg : args) {
    const std::string file(arg);
    auto g = std::make_unique<GameState>();
    RoomFileReport report;
    const bool ok = ReadRoomFile(*g, file, &report);
    allValid = allValid && ok;
    allFiles = allFiles && !report.notRegularFile;
    if (ok) machine.WriteLine(file + ": ok, " + std::to_string(g->blocksLeft) + " blocks");
    for (const RoomFileProblem& p : report.problems) {
      const std::string where = p.line == 0 ? ""
                                : p.column == 0
                                    ? std::to_string(p.line) + ":"
                                    : std::to_string(p.line) + ":" + std::to_string(p.column) + ":";
      machine.WriteLine(file + ":" + where + " " + p.message);
    }
    if (!ok && report.problems.empty()) machine.WriteLine(file + ": invalid");
    if (ok) Warnings(machine, file, *g, report);
  }
  return !allFiles ? 2 : allValid ? 0 : 1;
}

}  // namespace qrk
