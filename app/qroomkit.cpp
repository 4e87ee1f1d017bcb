#include "app/qroomkit.h"

#include "platform/machine.h"

namespace qrk {

int QroomkitMain(Machine& machine, int argc, const char* const* argv) {
  (void)argc;
  (void)argv;
  machine.WriteLine("");
  machine.WriteLine("Quorbix room editor");
  return 0;
}

}  // namespace qrk
