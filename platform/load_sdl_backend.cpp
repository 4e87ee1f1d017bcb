#include "platform/load_sdl_backend.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/system_backend.h"

namespace qrk {

namespace {

class NoDisplayBackend : public SystemBackend {
 public:
  explicit NoDisplayBackend(std::string reason) : reason_(std::move(reason)) {}
  bool SetGraphics(bool on) override {
    if (on) ErrorLine("No display: " + reason_);
    return false;
  }

 private:
  std::string reason_;
};

}  // namespace

std::unique_ptr<Backend> LoadSdlBackend() {
  // The program's own folder, from the kernel: not the working directory
  // nor a library path, which need not lead to this build's module.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return std::make_unique<NoDisplayBackend>("cannot find the program: " + error.message());
  const std::filesystem::path module = program.parent_path() / QRK_SDL_MODULE;
  // Never closed: the backend's code, and its exit handler, live in it.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return std::make_unique<NoDisplayBackend>(dlerror());
  auto make = reinterpret_cast<NewBackendFunction>(dlsym(handle, kSdlModuleEntry));
  if (!make) return std::make_unique<NoDisplayBackend>(dlerror());
  return std::unique_ptr<Backend>(make());
}

}  // namespace qrk
