#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolRender(Machine& machine, ToolArgs) {
  machine.WriteErrorLine("qroomtool render: not available yet");
  return 2;
}

}  // namespace qrk
