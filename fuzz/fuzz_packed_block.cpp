// The packed block reader on any file and destination size, as both data
// files are read: it stays inside the destination, and a block it accepts
// has unpacked to exactly its stated size and left the file just behind it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/memory_file.h"
#include "pack/packed_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the destination's size, up to a large bank.
  const size_t capacity = (data[0] | data[1] << 8) % 20000;
  data += 2;
  size -= 2;
  static qrk::fuzz::MemoryFile file("block");
  if (!file.Fill(data, size)) return 0;

  qrk::DosFile in;
  if (!in.Open(file.Path(), qrk::DosFile::Mode::kRead).ok()) return 0;
  std::vector<uint8_t> destination(capacity);
  qrk::PackedHeader header;
  const qrk::IoStatus status =
      qrk::TryReadPackedBlock(in, destination.data(), destination.size(), header);
  if (!status.ok()) {
    if (status.detail.empty()) std::abort();
    return 0;
  }
  if (header.unpackedSize > capacity) std::abort();
  // A plain block holds its unpacked size; a packed one its stored size.
  const size_t body = header.method == 0 ? header.unpackedSize : header.storedSize;
  std::vector<uint8_t> rest;
  if (!in.ReadToEnd(rest).ok() || rest.size() != size - qrk::kPackedHeaderSize - body) {
    std::abort();
  }
  return 0;
}
