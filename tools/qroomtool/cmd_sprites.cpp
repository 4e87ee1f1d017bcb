#include "platform/machine.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolSprites(Machine& machine, ToolArgs) {
  machine.WriteErrorLine("qroomtool sprites: not available yet");
  return 2;
}

}  // namespace qrk
