#include "session/installed_data.h"

#include <filesystem>
#include <system_error>

#include "pack/sprite_archive.h"
#include "platform/install_folders.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"

namespace qrk {

std::string SpriteArchiveFor(Machine& machine, std::string_view command, bool verbose) {
  constexpr std::string_view kName = "sprites.csp";
  const std::string prefix = "qroomtool " + std::string(command) + ": ";
  std::error_code error;
  if (std::filesystem::exists(kName, error)) {
    if (verbose) machine.WriteErrorLine(prefix + "sprites.csp of the current directory");
    return std::string(kName);
  }
  const std::filesystem::path data = InstalledDataFolder();
  if (!data.empty() && std::filesystem::exists(data / kName, error)) {
    const std::string installed = (data / kName).string();
    if (verbose) {
      machine.WriteErrorLine(prefix + installed + ", none being in the current directory");
    }
    return installed;
  }
  if (verbose) machine.WriteErrorLine(prefix + "no sprites.csp here, and none installed");
  return std::string(kName);
}

bool LoadCommandSprites(Machine& machine, std::string_view command, bool verbose,
                        SpriteBanks& banks, std::string& archive) {
  archive = SpriteArchiveFor(machine, command, verbose);
  const IoStatus s = TryLoadSprites(banks, archive.c_str());
  if (s.ok()) return true;
  const std::string prefix = "qroomtool " + std::string(command) + ": ";
  machine.WriteErrorLine(s.code == kFileNotFound
                             ? prefix + "sprites.csp not found in the current directory"
                             : prefix + archive + ": " + s.detail);
  return false;
}

}  // namespace qrk
