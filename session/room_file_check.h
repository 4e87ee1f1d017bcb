#pragma once
// Reading the room file a subcommand is given, with its complaints as
// qroomtool says them: the file missing or not a regular file, or invalid
// with every problem at its line and column.
#include <span>
#include <string>
#include <string_view>

namespace qrk {

class Machine;
struct GameState;
struct RoomDiagnostic;
struct RoomFileReport;

// "room.txt:12:22: what", "room.txt:6:1: warning: what": the place as far
// as it is known, and the severity of a warning.
std::string DiagnosticLine(const std::string& file, const RoomDiagnostic& d);

// Reads the room file into g as qroomtool check does, printing what check
// prints of it (its summary, every error and warning; when quietIfRead,
// nothing for a file that reads); returns check's exit status for it: 0
// read, 1 invalid, 2 unreadable.
int CheckRoomFile(Machine& machine, const std::string& file, GameState& g,
                  bool quietIfRead = false);

// qroomtool check of the room files named (each completed with its
// extension): every one checked as CheckRoomFile does; the highest status,
// or 2 after the usage when none is named.
int CheckRoomFiles(Machine& machine, std::span<const std::string_view> names);

// 0 when the room was read; else, having said why on standard error, the
// exit status: 2 for a file that is not a regular file, 1 otherwise.
int ReadToolRoomFile(Machine& machine, std::string_view command, const std::string& name,
                     GameState& g);

// "qroomtool COMMAND: Invalid roomfile NAME" and every error of the
// report at its line and column, on standard error.
void ReportInvalidRoom(Machine& machine, std::string_view command, const std::string& name,
                       const RoomFileReport& report);

}  // namespace qrk
