/*
 * Tests, before a command starts its work, that its data file is in the current directory and, for
 * play-test and add, that enough heap is free. The file is checked first, and a missing one ends
 * the check there, so at most one reason is printed.
 */
#include "app/start_up_checks.h"

#include <cstdint>
#include <string>

#include "platform/dos_file.h"
#include "platform/machine.h"

namespace qrk {

namespace {

bool CheckFilePresent(Machine& machine, const char* name) {
  machine.WriteLine("");
  if (FileInCurrentDirectory(name)) return true;
  machine.WriteLine("File '" + std::string(name) + "' not found in current directory");
  return false;
}

// The shortfall is worked out in 64 bits: today's free memory does not fit
// the 32 bits of the original's arithmetic.
bool CheckMemory(Machine& machine, int64_t required, const char* tail) {
  const int64_t shortfall = required - machine.FreeHeapMemory();
  if (shortfall <= 0) return true;
  // Counted in whole KB and never 0: a shortfall of 1 byte prints 1, one of 1024 bytes prints 2.
  machine.WriteLine("Not enough memory, " + std::to_string(shortfall / 1024 + 1) + tail);
  return false;
}

}  // namespace

bool CheckSpriteFileAndMemory(Machine& machine) {
  return CheckFilePresent(machine, "sprites.csp") &&
         CheckMemory(machine, kPlayTestMemory, "KB missing (260KB free required)");
}

bool CheckArchiveAndMemory(Machine& machine) {
  return CheckFilePresent(machine, "rooms.dat") &&
         CheckMemory(machine, kAddRoomMemory, "KB missing (220KB free required)");
}

bool CheckArchivePresent(Machine& machine) { return CheckFilePresent(machine, "rooms.dat"); }

}  // namespace qrk
