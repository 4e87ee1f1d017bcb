// qroomtool check: reads room files as qroomkit does and prints what the
// reader says of each: every error with its line and column, and the
// warnings about what reads but will not play as it looks. The exit status
// is 0 when every file reads, 1 when one does not, 2 when one cannot be read
// (session/room_file_check.h).
#include "session/room_file_check.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

constexpr CommandHelp kCheckHelp = {
    "check",
    "ROOMFILE...",
    "explain what is wrong with room files",
    "Reads each room file as qroomkit does and names every error at its line and column, and "
    "warns about what reads but will not play as it looks. A name is completed as qroomkit "
    "completes it: room opens room.txt.\n\n"
    "Exits 0 when every file reads (with or without warnings), 1 when one does not, 2 when one "
    "cannot be read.",
    {}};

int ToolCheck(Machine& machine, ToolArgs args) { return CheckRoomFiles(machine, args); }

}  // namespace qrk
