// spritegen OUT: draws every sprite and writes the sprite archive to OUT.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/spritegen/sprite_sheets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: spritegen OUT.csp\n";
    return 2;
  }
  const qrk::art::Archive archive = qrk::art::BuildSpriteArchive();
  if (!archive.error.empty()) {
    std::cerr << "spritegen: " << archive.error << "\n";
    return 1;
  }
  // Written beside the target and renamed over it, so that a failed run
  // never leaves a half-written archive behind.
  const std::filesystem::path out = argv[1];
  std::filesystem::path temp = out;
  temp += ".tmp";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(archive.bytes.data()),
               static_cast<std::streamsize>(archive.bytes.size()));
    file.close();
    if (!file) {
      std::cerr << "spritegen: cannot write " << temp.string() << "\n";
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return 1;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, out, ec);
  if (ec) {
    std::cerr << "spritegen: cannot write " << out.string() << ": " << ec.message() << "\n";
    std::filesystem::remove(temp, ec);
    return 1;
  }
  return 0;
}
