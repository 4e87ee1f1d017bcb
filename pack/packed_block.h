#pragma once
// The packed block shared by both data files: five 16-bit little-endian
// words (unpacked size, 0, stored size, 0, method), then the stored bytes.
// Method bit 0: run-length, bit 1: LZW, both: LZW over a run-length stream.
#include <cstddef>
#include <cstdint>

#include "pack/decode_result.h"
#include "platform/dos_file.h"

namespace qrk {

class Machine;

inline constexpr size_t kPackedHeaderSize = 10;

struct PackedHeader {
  uint16_t unpackedSize = 0;
  uint16_t storedSize = 0;
  uint16_t method = 0;
  bool operator==(const PackedHeader&) const = default;
};

void EncodePackedHeader(const PackedHeader& header, uint8_t* out);
// The reserved words are ignored.
PackedHeader DecodePackedHeader(const uint8_t* in);

// Unpacks stored bytes that are in memory by the low two bits of method
// (never 0) into destination, which holds capacity bytes; at most
// unpackedSize bytes are produced. Two clear low bits produce nothing.
DecodeResult UnpackBlock(uint8_t* destination, size_t capacity, const uint8_t* stored,
                         uint16_t method, uint16_t unpackedSize, uint16_t storedSize);

// Reads one block at the file's position into destination, which holds
// capacity bytes, and leaves the file just behind it. A block that does not
// fit, does not unpack cleanly or unpacks to another length than its header
// says is a disk read error, as is a short read.
IoStatus TryReadPackedBlock(DosFile& file, uint8_t* destination, size_t capacity,
                            PackedHeader& header);
// The same; any failure ends the program with the run time's error report.
PackedHeader ReadPackedBlock(Machine& machine, DosFile& file, uint8_t* destination,
                             size_t capacity);

}  // namespace qrk
