/*
 * Chooses the backend, builds the machine on it, installs the error handling and passes the
 * command line to QroomkitMain, whose result is the exit status.
 */
#include <cstring>
#include <memory>

#include "app/qroomkit.h"
#include "platform/dos_file.h"
#include "platform/load_sdl_backend.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "platform/system_backend.h"

int main(int argc, char** argv) {
  // Only the play-test opens a window: the other commands never load SDL.
  const bool playTest = argc >= 3 && std::strcmp(argv[1], "-t") == 0;
  qrk::SystemBackend console;
  const std::unique_ptr<qrk::Backend> window = playTest ? qrk::LoadSdlBackend() : nullptr;
  // A null window, as with -a or -d, means the console backend.
  qrk::Machine machine(window ? *window : console);
  qrk::InstallHeapErrorHandler(machine);
  qrk::ReportFileSizeLimitAsWriteError();
  return qrk::QroomkitMain(machine, argc, argv);
}
