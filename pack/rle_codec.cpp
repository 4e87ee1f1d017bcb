/*
 * Encodes and decodes runs of equal bytes and groups of literal ones. RleEncode measures them with
 * RunLength and LiteralLength and gives up once the output would reach the input's length.
 * RleDecode checks each unit against the remaining input and room before writing it.
 */
#include "pack/rle_codec.h"

#include <algorithm>
#include <cstring>

namespace qrk {

namespace {

constexpr size_t kLongestUnit = 127;

// How many bytes from i equal source[i], at most limit.
size_t RunLength(const uint8_t* source, size_t i, size_t limit) {
  size_t r = 1;
  while (r < limit && source[i + r] == source[i]) ++r;
  return r;
}

// How many bytes from i form a literal group: it ends before the first pair
// of equal bytes, whose first byte starts the next run.
size_t LiteralLength(const uint8_t* source, size_t i, size_t limit) {
  for (size_t j = 1; j < limit; ++j) {
    // In ABCC the pair is found at j = 3, so the group is the 2 bytes AB.
    if (source[i + j] == source[i + j - 1]) return j - 1;
  }
  return limit;
}

}  // namespace

void RleEncode(uint8_t* destination, const uint8_t* source, uint16_t& length, size_t n,
               uint16_t& method) {
  if (n == 0) return;
  size_t i = 0;
  size_t o = 0;
  while (true) {
    const size_t r = RunLength(source, i, std::min(n - i, kLongestUnit));
    if (r >= 2) {
      // The output must stay below n: AAA packs to 2 bytes, but AA would also need 2 and is
      // refused.
      if (o + 2 >= n) break;
      destination[o] = static_cast<uint8_t>(r);
      destination[o + 1] = source[i];
      o += 2;
      i += r;
      if (i == n) {
        length = static_cast<uint16_t>(o);
        method |= kMethodRle;
        return;
      }
    }
    const size_t l = LiteralLength(source, i, std::min(n - i, kLongestUnit));
    // Zero means another run starts here, as at BB after AA. i stays put, but the next pass finds
    // r >= 2, so the loop still advances.
    if (l == 0) continue;
    if (o + 1 + l >= n) break;
    destination[o] = static_cast<uint8_t>(128 + l);
    std::memcpy(destination + o + 1, source + i, l);
    o += 1 + l;
    i += l;
    if (i == n) {
      length = static_cast<uint16_t>(o);
      method |= kMethodRle;
      return;
    }
  }
  method &= static_cast<uint16_t>(~kMethodRle);
}

DecodeResult RleDecode(uint8_t* destination, size_t capacity, const uint8_t* source,
                       size_t storedLength) {
  DecodeResult result;
  size_t p = 0;
  while (p < storedLength) {
    const uint8_t c = source[p];
    if (c >= 128) {
      const size_t count = c - 128u;
      // p < storedLength holds here, so the subtraction cannot wrap below zero.
      if (count > storedLength - p - 1 || count > capacity - result.written) {
        result.damaged = true;
        return result;
      }
      if (count > 0) std::memcpy(destination + result.written, source + p + 1, count);
      result.written += count;
      p += 1 + count;
    } else {
      if (storedLength - p < 2 || c > capacity - result.written) {
        result.damaged = true;
        return result;
      }
      if (c > 0) std::memset(destination + result.written, source[p + 1], c);
      result.written += c;
      p += 2;
    }
  }
  return result;
}

}  // namespace qrk
