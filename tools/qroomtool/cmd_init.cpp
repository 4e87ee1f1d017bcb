#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolInit(Machine& machine, ToolArgs) {
  machine.WriteErrorLine("qroomtool init: not available yet");
  return 2;
}

}  // namespace qrk
