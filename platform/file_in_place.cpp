#include "platform/file_in_place.h"

#include "platform/dos_file.h"

namespace qrk {

std::string WriteFileInPlace(const std::string& name, std::string_view text) {
  const IoStatus status = WriteFileBeside(name, text, false);
  return status.ok() ? std::string() : status.detail;
}

std::string CheckWritable(const std::string& name) { return CheckFileWritable(name).detail; }

int WriteFailureStatus(const std::string& name) { return RefusedTarget(name).ok() ? 1 : 2; }

}  // namespace qrk
