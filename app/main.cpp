#include "app/qroomkit.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/system_backend.h"

int main(int argc, char** argv) {
  qrk::SystemBackend backend;
  qrk::Machine machine(backend);
  qrk::InstallHeapErrorHandler(machine);
  return qrk::QroomkitMain(machine, argc, argv);
}
