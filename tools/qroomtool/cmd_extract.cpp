#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolExtract(Machine& machine, ToolArgs) {
  machine.WriteErrorLine("qroomtool extract: not available yet");
  return 2;
}

}  // namespace qrk
