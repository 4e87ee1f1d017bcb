#pragma once
// The room file name of the command line, completed as the room tool
// completes it.
#include <string>
#include <string_view>

namespace qrk {

inline constexpr size_t kRoomFileNameLimit = 79;

// Splits the name into directory (up to the last "/"), base name (up to its
// first ".") and extension (from that "." on), gives an empty extension
// ".txt", and cuts the result to 79 characters, as qroomkit's command line
// did. This system has long file names: no part is cut to the DOS limits of
// its own.
std::string CompleteRoomFileName(std::string_view name);

// The same for qroomtool, which never cuts a path: a name without an
// extension gets ".txt", and nothing else changes.
std::string WithRoomFileExtension(std::string_view name);

// The room's solution script beside it, as the built-in rooms have theirs:
// room.txt's is room.solution.
std::string SolutionFileName(const std::string& roomFile);

}  // namespace qrk
