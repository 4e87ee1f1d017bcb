// The entry of the SDL backend's module (platform/load_sdl_backend.h).
#include "platform/load_sdl_backend.h"
#include "platform/sdl/sdl_backend.h"

extern "C" __attribute__((visibility("default"))) qrk::Backend* QrkNewSdlBackend() {
  return new qrk::SdlBackend();
}
