/*
 * Turns stored room values back into the characters the reader accepts, refusing those that no
 * text reads back to.
 */
#include "room/room_file_fields.h"

#include <cmath>

#include "room/float_text.h"

namespace qrk {

namespace {

constexpr uint8_t kBlockBase = 192;

}  // namespace

std::string CellName(int x, int y, int z) {
  return "x=" + std::to_string(x) + ", y=" + std::to_string(y) + ", z=" + std::to_string(z);
}

bool CellText(uint8_t code, char& cell, char& marker) {
  marker = (code & kItemMarkerBit) ? kItemMarker : ' ';
  const uint8_t plain = static_cast<uint8_t>(code & ~kItemMarkerBit);
  if (plain == 0) {
    cell = kEmptyCell;
    return true;
  }
  // Code 193 gives '1' and 202 gives 'A'; codes below 192 come out negative and fail the range
  // test.
  const int kind = plain - kBlockBase;
  if (kind < 1 || kind > 15) return false;
  cell = "0123456789ABCDEF"[kind];
  return true;
}

bool GroupText(uint8_t group, std::string& text) {
  // Must be tested first: 128 is also 8 * 16 and would otherwise be written as "16".
  if (group == kNoGroupByte) {
    text = "00";
    return true;
  }
  // A byte divided by 8 is at most 31, so no upper test is needed.
  if (group % 8 != 0 || group / 8 < 4) return false;
  const int v = group / 8;
  text = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  return true;
}

bool RealText(float v, std::string& text) {
  if (!std::isfinite(v)) return false;
  text = ShortestFloatText(v);
  return true;
}

}  // namespace qrk
