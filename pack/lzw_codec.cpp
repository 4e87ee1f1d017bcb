#include "pack/lzw_codec.h"

#include <algorithm>

namespace qrk {

namespace {

constexpr uint16_t kEndCode = 256;
constexpr uint16_t kFirstEntry = 257;
constexpr uint16_t kCodeLimit = 4096;  // never assigned: both sides reset instead
constexpr int kFirstWidth = 9;
constexpr uint16_t kFirstWidening = 512;

// The code counter of one dictionary: the next code, the width and the code
// at which the width grows next.
struct CodeCounter {
  uint16_t next = kFirstEntry;
  int width = kFirstWidth;
  uint16_t limit = kFirstWidening;

  void WidenIfDue() {
    if (next >= limit) {
      ++width;
      limit = static_cast<uint16_t>(limit * 2);
    }
  }
};

// Writes codes most significant bit first, a byte at a time; refuses a code
// that would bring the output to maxBytes or more.
class BitWriter {
 public:
  BitWriter(uint8_t* out, size_t maxBytes) : out_(out), maxBytes_(maxBytes) {}

  bool Put(uint32_t code, int width) {
    if ((bits_ + width + 7) / 8 >= maxBytes_) return false;
    pending_ = (pending_ << width) | code;
    pendingBits_ += width;
    bits_ += width;
    while (pendingBits_ >= 8) {
      pendingBits_ -= 8;
      out_[bytes_++] = static_cast<uint8_t>(pending_ >> pendingBits_);
    }
    pending_ &= (1u << pendingBits_) - 1;
    return true;
  }

  // Writes the last partial byte, its unused bits 0; returns the length.
  size_t Finish() {
    if (pendingBits_ > 0) out_[bytes_++] = static_cast<uint8_t>(pending_ << (8 - pendingBits_));
    pendingBits_ = 0;
    return bytes_;
  }

 private:
  uint8_t* out_;
  size_t maxBytes_;
  size_t bits_ = 0;
  size_t bytes_ = 0;
  uint32_t pending_ = 0;
  int pendingBits_ = 0;
};

class BitReader {
 public:
  BitReader(const uint8_t* in, size_t length) : in_(in), length_(length) {}

  // False when the stream ends before width more bits.
  bool Get(int width, uint16_t& code) {
    while (bufferBits_ <= 56 && pos_ < length_) {
      buffer_ = (buffer_ << 8) | in_[pos_++];
      bufferBits_ += 8;
    }
    if (bufferBits_ < width) return false;
    bufferBits_ -= width;
    code = static_cast<uint16_t>((buffer_ >> bufferBits_) & ((1u << width) - 1));
    return true;
  }

 private:
  const uint8_t* in_;
  size_t length_;
  size_t pos_ = 0;
  uint64_t buffer_ = 0;
  int bufferBits_ = 0;
};

// The slot of (prefix, byte): the one holding it, or the free one where it
// belongs.
size_t FindSlot(const LzwEncoderTables& tables, uint16_t prefix, uint8_t byte) {
  const uint32_t key = ((uint32_t{prefix} << 8) | byte) + 1;
  size_t slot = (key * 2654435761u) >> 19;  // the top 13 bits: 8192 slots
  while (tables.keys[slot] != 0 && tables.keys[slot] != key) {
    slot = (slot + 1) & (LzwEncoderTables::kSlots - 1);
  }
  return slot;
}

void ClearDictionary(LzwEncoderTables& tables) { tables.keys.fill(0); }

}  // namespace

void LzwEncode(uint8_t* destination, const uint8_t* source, LzwEncoderTables& tables,
               uint16_t& length, size_t n, uint16_t& method) {
  if (n == 0) return;
  BitWriter out(destination, n);
  ClearDictionary(tables);
  CodeCounter counter;
  size_t pos = 0;
  uint16_t current = source[pos++];
  while (pos < n) {
    const uint8_t c = source[pos];
    const size_t slot = FindSlot(tables, current, c);
    if (tables.keys[slot] != 0) {
      current = tables.codes[slot];
      ++pos;
      continue;
    }
    if (!out.Put(current, counter.width)) {
      method &= static_cast<uint16_t>(~kMethodLzw);
      return;
    }
    if (counter.next == kCodeLimit) {
      ClearDictionary(tables);
      counter = CodeCounter{};
    } else {
      counter.WidenIfDue();
      tables.keys[slot] = ((uint32_t{current} << 8) | c) + 1;
      tables.codes[slot] = counter.next++;
    }
    current = c;
    ++pos;
  }
  // The end code is read after the decoder has added the entry of the last
  // data code and applied its reset and widening rules.
  int endWidth = counter.width;
  if (counter.next == kCodeLimit) {
    endWidth = kFirstWidth;
  } else if (counter.next == counter.limit) {
    endWidth = counter.width + 1;
  }
  if (!out.Put(current, counter.width) || !out.Put(kEndCode, endWidth)) {
    method &= static_cast<uint16_t>(~kMethodLzw);
    return;
  }
  length = static_cast<uint16_t>(out.Finish());
  method |= kMethodLzw;
}

DecodeResult LzwDecode(uint8_t* destination, size_t capacity, const uint8_t* source,
                       size_t storedLength, LzwDecoderTables& tables) {
  DecodeResult result;
  BitReader in(source, storedLength);
  auto firstByte = [&](uint16_t code) { return code < 256 ? code : tables.first[code]; };
  auto lengthOf = [&](uint16_t code) -> size_t { return code < 256 ? 1 : tables.length[code]; };
  // Writes the string of code; false when the destination has no room.
  auto emit = [&](uint16_t code) {
    const size_t len = lengthOf(code);
    if (len > capacity - result.written) return false;
    size_t p = result.written + len - 1;
    while (code >= 256) {
      destination[p--] = tables.last[code];
      code = tables.prefix[code];
    }
    destination[p] = static_cast<uint8_t>(code);
    result.written += len;
    return true;
  };

  while (true) {
    CodeCounter counter;
    uint16_t old = 0;
    if (!in.Get(counter.width, old) || old > kEndCode) break;
    if (old == kEndCode) return result;
    while (true) {
      if (!emit(old)) {
        result.damaged = true;
        return result;
      }
      if (counter.next == kCodeLimit) break;
      counter.WidenIfDue();
      uint16_t code = 0;
      if (!in.Get(counter.width, code) || code > counter.next) {
        result.damaged = true;
        return result;
      }
      if (code == kEndCode) return result;
      const uint16_t entry = counter.next++;
      tables.prefix[entry] = old;
      tables.last[entry] = static_cast<uint8_t>(firstByte(code == entry ? old : code));
      tables.first[entry] = static_cast<uint8_t>(firstByte(old));
      tables.length[entry] = static_cast<uint16_t>(lengthOf(old) + 1);
      old = code;
    }
  }
  result.damaged = true;
  return result;
}

}  // namespace qrk
