#include "pack/packed_block.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pack/aligned_block.h"
#include "pack/lzw_codec.h"
#include "pack/rle_codec.h"
#include "platform/run_time_error.h"

namespace qrk {

namespace {

// Low byte first: 0x1234 becomes 0x34, 0x12.
void PutWord(uint8_t* out, uint16_t word) {
  out[0] = static_cast<uint8_t>(word);
  out[1] = static_cast<uint8_t>(word >> 8);
}

uint16_t GetWord(const uint8_t* in) { return static_cast<uint16_t>(in[0] | in[1] << 8); }

DecodeResult LzwDecodeWithTables(uint8_t* destination, size_t capacity, const uint8_t* stored,
                                 size_t storedSize) {
  auto tables = std::make_unique<LzwDecoderTables>();
  return LzwDecode(destination, capacity, stored, storedSize, *tables);
}

IoStatus Damaged(std::string what) { return IoStatus{kDiskReadError, "damaged block: " + what}; }

// The blocks unpacked last in this process, by what they unpack from: a
// program that starts many play-tests (the search's threads, a script
// played with a hundred seeds, the timing windows' trials) unpacks the
// same sprite sheets each time, at a tenth of a millisecond a start.
class Unpacked {
 public:
  // Whether the block was here, copied to destination.
  bool Find(const uint8_t* stored, const PackedHeader& header, size_t capacity,
            uint8_t* destination) {
    const std::lock_guard lock(mutex_);
    for (const Entry& e : entries_) {
      if (e.method == header.method && e.capacity == capacity &&
          e.unpacked.size() == header.unpackedSize &&
          std::equal(e.stored.begin(), e.stored.end(), stored, stored + header.storedSize)) {
        std::copy(e.unpacked.begin(), e.unpacked.end(), destination);
        return true;
      }
    }
    return false;
  }
  void Keep(const uint8_t* stored, const PackedHeader& header, size_t capacity,
            const uint8_t* unpacked) {
    const std::lock_guard lock(mutex_);
    if (entries_.size() == kEntries) entries_.erase(entries_.begin());
    entries_.push_back({header.method,
                        capacity,
                        {stored, stored + header.storedSize},
                        {unpacked, unpacked + header.unpackedSize}});
  }

 private:
  static constexpr size_t kEntries = 8;  // the sprite archive's four sheets, twice over
  struct Entry {
    uint16_t method;
    size_t capacity;
    std::vector<uint8_t> stored, unpacked;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

Unpacked& LastUnpacked() {
  static Unpacked unpacked;
  return unpacked;
}

}  // namespace

void EncodePackedHeader(const PackedHeader& header, uint8_t* out) {
  PutWord(out, header.unpackedSize);
  PutWord(out + 2, 0);
  PutWord(out + 4, header.storedSize);
  PutWord(out + 6, 0);
  PutWord(out + 8, header.method);
}

PackedHeader DecodePackedHeader(const uint8_t* in) {
  return PackedHeader{GetWord(in), GetWord(in + 4), GetWord(in + 8)};
}

DecodeResult UnpackBlock(uint8_t* destination, size_t capacity, const uint8_t* stored,
                         uint16_t method, uint16_t unpackedSize, uint16_t storedSize) {
  // Caps the output at the header's size even when the area is larger, so a stream that yields
  // more is reported as damaged.
  capacity = std::min<size_t>(capacity, unpackedSize);
  switch (method & (kMethodRle | kMethodLzw)) {
    case kMethodRle:
      return RleDecode(destination, capacity, stored, storedSize);
    case kMethodLzw:
      return LzwDecodeWithTables(destination, capacity, stored, storedSize);
    case kMethodRle | kMethodLzw: {
      AlignedBlock intermediate;
      // unpackedSize bytes are enough for the run-length stream, because RleEncode succeeds only
      // when its output is shorter than its input.
      AllocAligned(intermediate, unpackedSize);
      const DecodeResult lzw =
          LzwDecodeWithTables(intermediate.data(), unpackedSize, stored, storedSize);
      if (lzw.damaged) return DecodeResult{0, true};
      return RleDecode(destination, capacity, intermediate.data(), lzw.written);
    }
    default:
      return DecodeResult{};
  }
}

IoStatus TryReadPackedBlock(DosFile& file, uint8_t* destination, size_t capacity,
                            PackedHeader& header) {
  uint8_t raw[kPackedHeaderSize];
  if (IoStatus status = file.Read(raw, sizeof raw); !status.ok()) return status;
  header = DecodePackedHeader(raw);
  if (header.unpackedSize > capacity) {
    return Damaged("it unpacks to " + std::to_string(header.unpackedSize) +
                   " bytes, the area holds " + std::to_string(capacity));
  }
  if (header.method == 0) return file.Read(destination, header.unpackedSize);

  AlignedBlock stored;
  AllocAligned(stored, header.storedSize);
  if (IoStatus status = file.Read(stored.data(), header.storedSize); !status.ok()) return status;
  if (LastUnpacked().Find(stored.data(), header, capacity, destination)) return {};
  const DecodeResult result = UnpackBlock(destination, capacity, stored.data(), header.method,
                                          header.unpackedSize, header.storedSize);
  if (result.damaged || result.written != header.unpackedSize) {
    return Damaged("method " + std::to_string(header.method) + " gives " +
                   std::to_string(result.written) + " of " + std::to_string(header.unpackedSize) +
                   " bytes" + (result.damaged ? " and a broken stream" : ""));
  }
  LastUnpacked().Keep(stored.data(), header, capacity, destination);
  return {};
}

PackedHeader ReadPackedBlock(Machine& machine, DosFile& file, uint8_t* destination,
                             size_t capacity) {
  PackedHeader header;
  CheckIo(machine, TryReadPackedBlock(file, destination, capacity, header), file.Name());
  return header;
}

}  // namespace qrk
