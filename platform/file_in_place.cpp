#include "platform/file_in_place.h"

#include <filesystem>
#include <system_error>

#include "platform/dos_file.h"

namespace qrk {

std::string WriteFileInPlace(const std::string& name, std::string_view text) {
  const IoStatus status = WriteFileBeside(name, text, false);
  return status.ok() ? std::string() : status.detail;
}

std::string CheckWritable(const std::string& name) {
  // A file renamed over a directory does not take its place.
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) return "is a directory";
  DosFile file;
  IoStatus status = file.CreateBeside(name);
  if (!status.ok()) return status.detail;
  file.EraseOwn();
  return {};
}

}  // namespace qrk
