#pragma once
// The zlib stream of a PNG's image data, made for pictures of pages: runs of
// one index and rows that repeat the row above, packed as run-length
// matches under Huffman codes made for the picture.
#include <cstdint>
#include <vector>

namespace qrk {

// Rows wider than this are refused: each row's checksum is summed in 64 bits
// before it is reduced.
constexpr int kMaxDeflateRowWidth = 1 << 24;

// Appends to out the zlib stream of height rows of width bytes, each row led
// by its filter byte 0. Every build makes the same bytes from the same rows.
// Returns false, out unchanged, when there is not the memory for it.
bool AppendDeflatedRows(const uint8_t* pixels, int width, int height, std::vector<uint8_t>& out);

}  // namespace qrk
