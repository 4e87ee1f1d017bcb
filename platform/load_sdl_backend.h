#pragma once
// The SDL backend is a module beside the programs in the play directory,
// loaded only when a window is wanted: the commands that need none start
// without mapping SDL and the fifty libraries it brings along.
#include <memory>

#include "platform/backend.h"

namespace qrk {

// The function of the module that makes its backend (the caller owns it).
inline constexpr char kSdlModuleEntry[] = "QrkNewSdlBackend";
using NewBackendFunction = Backend* (*)();

// The SDL backend from the module beside the running program. When the
// module cannot be loaded (not built, or SDL missing on this system), a
// backend without a display, which says why when graphics are asked for.
std::unique_ptr<Backend> LoadSdlBackend();

}  // namespace qrk
