#include "app/qroomkit.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#ifdef QRK_WITH_SDL
#include "platform/sdl/sdl_backend.h"
#else
#include "platform/system_backend.h"
#endif

int main(int argc, char** argv) {
#ifdef QRK_WITH_SDL
  qrk::SdlBackend backend;
#else
  qrk::SystemBackend backend;
#endif
  qrk::Machine machine(backend);
  qrk::InstallHeapErrorHandler(machine);
  qrk::ReportFileSizeLimitAsWriteError();
  return qrk::QroomkitMain(machine, argc, argv);
}
