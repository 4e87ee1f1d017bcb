#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolCheck(Machine& machine, ToolArgs) {
  machine.WriteErrorLine("qroomtool check: not available yet");
  return 2;
}

}  // namespace qrk
