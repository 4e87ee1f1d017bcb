#include "tools/qroomtool/tool_file.h"

#include <filesystem>
#include <system_error>

#include "platform/dos_file.h"

namespace qrk {

std::string WriteFileInPlace(const std::string& name, std::string_view text) {
  DosFile file;
  IoStatus status = file.CreateBeside(name);
  const bool created = status.ok();
  if (status.ok()) status = file.Write(text.data(), text.size());
  if (status.ok()) status = file.FlushToDisk();
  if (status.ok()) status = file.Close();
  if (status.ok()) status = RenameFile(file.Name(), name);
  if (status.ok()) return {};
  file.Close();
  if (created) file.EraseOwn();
  return status.detail;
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
