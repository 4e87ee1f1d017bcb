#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolList(Machine& machine, ToolArgs) {
  machine.WriteErrorLine("qroomtool list: not available yet");
  return 2;
}

}  // namespace qrk
