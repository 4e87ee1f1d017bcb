// PNG pictures read back through libpng, for the tests.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/png/page_png.h"

namespace qrk {

namespace {

// Larger pictures than this are not ours; refusing them keeps a damaged
// header from asking for gigabytes.
constexpr png_uint_32 kMaxSide = 8192;

struct ErrorSink {
  char message[200] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp: everything with a destructor lives in
// the caller, and this only makes C calls.
bool DecodeFrom(png_structp png, png_infop info, FILE* file, IndexedImage* image,
                std::vector<png_bytep>* rows, const char** problem) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
  if (colourType != PNG_COLOR_TYPE_PALETTE) {
    *problem = "not an indexed-colour picture";
    return false;
  }
  if (width > kMaxSide || height > kMaxSide) {
    *problem = "picture too large";
    return false;
  }
  if (depth < 8) png_set_packing(png);
  png_colorp palette = nullptr;
  int entries = 0;
  png_get_PLTE(png, info, &palette, &entries);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->palette.resize(entries);
  for (int i = 0; i < entries; ++i)
    image->palette[i] = {palette[i].red, palette[i].green, palette[i].blue};
  image->pixels.resize(size_t{width} * height);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = image->pixels.data() + size_t{y} * width;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool ReadIndexedPng(const std::string& path, IndexedImage& image, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  ErrorSink sink;
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, &OnPngError, &OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows;
  const char* problem = nullptr;
  IndexedImage read;
  const bool ok = info && DecodeFrom(png, info, file.get(), &read, &rows, &problem);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    error = path + ": " +
            (problem           ? problem
             : sink.message[0] ? sink.message
                               : "not a PNG picture");
    return false;
  }
  image = std::move(read);
  return true;
}

}  // namespace qrk
