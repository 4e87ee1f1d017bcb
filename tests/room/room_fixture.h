#pragma once
// A small valid room file, line by line, for the reader's tests to bend,
// and the shipped ones.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qrk::test {

// Row line 11 (block y=0, row z=5) holds five blocks, one carrying an item,
// and groups 4 to 31; wall line
// 54 marks column 0 of wall 0 and column 4 of wall 1.
inline std::vector<std::string> RoomLines() {
  std::vector<std::string> lines = {
      "Test room", "3", "start, radius, bounce", "2 0 5", "12", "0.8", "", "0.05", "", "cells"};
  for (int y = 0; y < 6; ++y) {
    for (int z = 5; z >= 0; --z) {
      lines.push_back(y == 0 && z == 5 ? "  1 2'. . 3 F    04 05 06 31 31 10"
                                       : "  . . . . . .    00 00 00 00 00 00");
    }
    lines.push_back("");
  }
  lines.push_back("walls");
  lines.push_back(" # . . . . .  . . . . # .  . . . . . .");
  for (int r = 1; r < 6; ++r) lines.push_back("");
  return lines;
}

// The lines of the shipped room file rooms/NAME, without their line ends.
inline std::vector<std::string> ShippedRoomLines(const std::string& name) {
  const std::vector<uint8_t> bytes =
      ReadFileBytes(std::filesystem::path(QRK_SOURCE_DIR) / "rooms" / name);
  const std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find("\r\n", at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

inline std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

}  // namespace qrk::test
