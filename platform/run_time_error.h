#pragma once
// The run time's error report: one line on standard error naming the file
// and the failure, then the program ends with the error number as its exit
// status.
#include <string_view>

namespace qrk {

class Machine;

enum RunTimeErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kDiskReadError = 100,
  kDiskWriteError = 101,
  kHeapOverflow = 203,
};

// The error number for a failed system call's errno.
int RunTimeErrorFromErrno(int err, bool writing);

// "Runtime error 101: disk write error, rooms.dat: No space left on device"
[[noreturn]] void RunTimeError(Machine& machine, int code, std::string_view file,
                               std::string_view detail);

// Makes a failed heap request end the program with error 203.
void InstallHeapErrorHandler(Machine& machine);

}  // namespace qrk
