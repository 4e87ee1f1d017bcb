/*
 * Estimates what can still be allocated by taking the smallest of the available system memory and
 * the room left under two process limits. A figure that cannot be had counts as the largest
 * integer, so it drops out of the minimum.
 */
#include "platform/free_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

namespace qrk {

namespace {

// A "Key:   1234 kB" line of a /proc file, in bytes; -1 when missing.
int64_t ProcKilobytes(const char* path, const std::string& key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow at once, so that a key does not match a longer one that begins with
    // it.
    if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() &&
        line[key.size()] == ':') {
      try {
        return std::stoll(line.substr(key.size() + 1)) * 1024;
      } catch (...) {
        return -1;
      }
    }
  }
  return -1;
}

int64_t Headroom(int resource, int64_t used) {
  rlimit limit{};
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || used < 0)
    return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(limit.rlim_cur) - used;
}

}  // namespace

int64_t MeasureFreeHeapMemory() {
  int64_t free = ProcKilobytes("/proc/meminfo", "MemAvailable");
  if (free < 0) free = std::numeric_limits<int64_t>::max();
  free = std::min(free, Headroom(RLIMIT_AS, ProcKilobytes("/proc/self/status", "VmSize")));
  free = std::min(free, Headroom(RLIMIT_DATA, ProcKilobytes("/proc/self/status", "VmData")));
  // Use above a limit makes the headroom negative, which is reported as 0.
  return std::max<int64_t>(free, 0);
}

}  // namespace qrk
