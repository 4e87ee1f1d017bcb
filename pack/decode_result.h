#pragma once
#include <cstddef>

namespace qrk {

// What a decoder produced. damaged: the stream was malformed, ran past the
// end of its input, or would have overrun the destination; decoding
// stopped there.
struct DecodeResult {
  size_t written = 0;
  bool damaged = false;
};

}  // namespace qrk
