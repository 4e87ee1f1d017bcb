/*
 * Turns failures into numbered errors that end the program. Callers map an errno to a number and
 * pass it to RunTimeError, which prints one line through the machine and exits with that number.
 * Heap exhaustion arrives through the C++ new-handler, which takes no arguments, so the machine it
 * reports to is kept in a file-level pointer.
 */
#include "platform/run_time_error.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/machine.h"

namespace qrk {

namespace {

const char* Describe(int code) {
  switch (code) {
    case kFileNotFound:
      return "file not found";
    case kPathNotFound:
      return "path not found";
    case kAccessDenied:
      return "access denied";
    case kDiskReadError:
      return "disk read error";
    case kDiskWriteError:
      return "disk write error";
    case kHeapOverflow:
      return "heap overflow error";
    default:
      return "run-time error";
  }
}

Machine* heapErrorMachine = nullptr;

// A new-handler that returns makes operator new try again, so this must end the program even when
// no machine is set.
void HeapExhausted() {
  if (heapErrorMachine) RunTimeError(*heapErrorMachine, kHeapOverflow, "", "out of memory");
  std::_Exit(kHeapOverflow);
}

}  // namespace

int RunTimeErrorFromErrno(int err, bool writing) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kAccessDenied;
    case ENOMEM:
      return kHeapOverflow;
    default:
      // The remaining codes depend on direction: ENOSPC while writing gives 101, EIO while reading
      // gives 100.
      return writing ? kDiskWriteError : kDiskReadError;
  }
}

void RunTimeError(Machine& machine, int code, std::string_view file, std::string_view detail) {
  std::string line = "Runtime error " + std::to_string(code) + ": " + Describe(code);
  if (!file.empty()) line += ", " + std::string(file);
  if (!detail.empty()) line += ": " + std::string(detail);
  machine.WriteErrorLine(line);
  std::exit(code);
}

void InstallHeapErrorHandler(Machine& machine) {
  // Set before the handler is installed, so the handler finds a machine to report to.
  heapErrorMachine = &machine;
  std::set_new_handler(&HeapExhausted);
}

}  // namespace qrk
