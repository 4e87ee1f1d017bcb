#include "platform/install_folders.h"

#include <system_error>

namespace qrk {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path InstalledDataFolder() {
  const std::filesystem::path program = ProgramFolder();
  if (program.empty()) return {};
  std::error_code error;
  const std::filesystem::path data = (program / QRK_DATA_FROM_PROGRAM).lexically_normal();
  return std::filesystem::is_directory(data, error) ? data : std::filesystem::path();
}

std::vector<std::filesystem::path> ModuleFolders() {
  const std::filesystem::path program = ProgramFolder();
  if (program.empty()) return {};
  return {program, (program / QRK_MODULE_FROM_PROGRAM).lexically_normal()};
}

}  // namespace qrk
