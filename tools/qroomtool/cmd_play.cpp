#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolPlay(Machine& machine, ToolArgs) {
  machine.WriteErrorLine("qroomtool play: not available yet");
  return 2;
}

}  // namespace qrk
