#include "platform/load_sdl_backend.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/install_folders.h"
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
  const std::vector<std::filesystem::path> folders = ModuleFolders();
  if (folders.empty()) return std::make_unique<NoDisplayBackend>("cannot find the program");
  std::filesystem::path module = folders.front() / QRK_SDL_MODULE;
  for (const std::filesystem::path& folder : folders) {
    std::error_code error;
    if (std::filesystem::exists(folder / QRK_SDL_MODULE, error)) {
      module = folder / QRK_SDL_MODULE;
      break;
    }
  }
  // Never closed: the backend's code, and its exit handler, live in it.
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return std::make_unique<NoDisplayBackend>(dlerror());
  auto make = reinterpret_cast<NewBackendFunction>(dlsym(handle, kSdlModuleEntry));
  if (!make) return std::make_unique<NoDisplayBackend>(dlerror());
  return std::unique_ptr<Backend>(make());
}

}  // namespace qrk
