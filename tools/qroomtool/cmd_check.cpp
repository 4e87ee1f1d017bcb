// qroomtool check: reads room files as qroomkit does and prints what the
// reader says of each: every error with its line and column, and the
// warnings about what reads but will not play as it looks. The exit status
// is 0 when every file reads, 1 when one does not, 2 when one cannot be read
// (session/room_file_check.h).
#include "platform/machine.h"
#include "session/room_file_check.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolCheck(Machine& machine, ToolArgs args) { return CheckRoomFiles(machine, args); }

}  // namespace qrk
