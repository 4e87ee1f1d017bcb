#include "app/room_file_name.h"

#include <algorithm>

namespace qrk {

namespace {

constexpr size_t kDirectoryLimit = 67;

}  // namespace

std::string CompleteRoomFileName(std::string_view name) {
  name = name.substr(0, kRoomFileNameLimit);
  const size_t slash = name.rfind('/');
  const size_t fileStart = slash == std::string_view::npos ? 0 : slash + 1;
  std::string result(name.substr(0, std::min(fileStart, kDirectoryLimit)));
  const std::string_view file = name.substr(fileStart);
  const size_t dot = file.find('.');
  result += file.substr(0, dot);
  result += dot == std::string_view::npos ? std::string_view(".txt") : file.substr(dot);
  result.resize(std::min(result.size(), kRoomFileNameLimit));
  return result;
}

}  // namespace qrk
