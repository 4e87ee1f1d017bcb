#include "platform/png/page_png.h"

#include <string_view>

#include "platform/dos_file.h"

namespace qrk {

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const DacTable& dac, std::string& error) {
  const std::vector<uint8_t> bytes = EncodeIndexedPng(pixels, width, height, dac);
  if (bytes.empty()) {
    error = "cannot encode a picture of " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels";
    return false;
  }
  const IoStatus s = WriteFileBeside(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), false);
  if (!s.ok()) error = "cannot write " + path + ": " + s.detail;
  return s.ok();
}

bool WritePagePng(const std::string& path, const uint8_t* page, const DacTable& dac,
                  std::string& error) {
  return WriteIndexedPng(path, page, kScreenWidth, kScreenHeight, dac, error);
}

}  // namespace qrk
