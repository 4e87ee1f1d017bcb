// The LZW decoder on any stream and destination size: it stays in bounds
// and ends; and any data packs and unpacks to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "pack/lzw_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t capacity = (data[0] | data[1] << 8) % 20000;
  data += 2;
  size -= 2;
  auto decoder = std::make_unique<qrk::LzwDecoderTables>();
  std::vector<uint8_t> out(capacity);
  const qrk::DecodeResult r = qrk::LzwDecode(out.data(), capacity, data, size, *decoder);
  if (r.written > capacity) std::abort();

  if (size == 0 || size > 65535) return 0;
  auto encoder = std::make_unique<qrk::LzwEncoderTables>();
  std::vector<uint8_t> stream(size);
  uint16_t length = 0, method = 0;
  qrk::LzwEncode(stream.data(), data, *encoder, length, size, method);
  if (!(method & qrk::kMethodLzw)) return 0;
  std::vector<uint8_t> back(size);
  const qrk::DecodeResult again =
      qrk::LzwDecode(back.data(), size, stream.data(), length, *decoder);
  if (again.damaged || again.written != size || !std::equal(back.begin(), back.end(), data)) {
    std::abort();
  }
  return 0;
}
