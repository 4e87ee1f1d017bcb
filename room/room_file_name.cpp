#include "room/room_file_name.h"

#include <algorithm>
#include <filesystem>

namespace qrk {

std::string WithRoomFileExtension(std::string_view name) {
  std::string result(name);
  const size_t slash = result.rfind('/');
  const size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
  if (result.find('.', fileStart) == std::string::npos) result += ".txt";
  return result;
}

std::string CompleteRoomFileName(std::string_view name) {
  std::string result = WithRoomFileExtension(name.substr(0, kRoomFileNameLimit));
  result.resize(std::min(result.size(), kRoomFileNameLimit));
  return result;
}

std::string SolutionFileName(const std::string& roomFile) {
  return std::filesystem::path(roomFile).replace_extension(".solution").string();
}

}  // namespace qrk
