// The run-length decoder on any stream and destination size: it stays in
// bounds; and any data packs and unpacks to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pack/rle_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t capacity = (data[0] | data[1] << 8) % 4096;
  data += 2;
  size -= 2;
  std::vector<uint8_t> out(capacity);
  const qrk::DecodeResult r = qrk::RleDecode(out.data(), capacity, data, size);
  if (r.written > capacity) std::abort();

  if (size == 0 || size > 65535) return 0;
  std::vector<uint8_t> stream(size);
  uint16_t length = 0, method = 0;
  qrk::RleEncode(stream.data(), data, length, size, method);
  if (!(method & qrk::kMethodRle)) return 0;
  std::vector<uint8_t> back(size);
  const qrk::DecodeResult again = qrk::RleDecode(back.data(), size, stream.data(), length);
  if (again.damaged || again.written != size || !std::equal(back.begin(), back.end(), data)) {
    std::abort();
  }
  return 0;
}
