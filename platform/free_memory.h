#pragma once
#include <cstdint>

namespace qrk {

// What the process can still allocate: the smaller of the system's available
// memory and the headroom under the address-space and data-size limits, where
// such limits are set.
int64_t MeasureFreeHeapMemory();

}  // namespace qrk
