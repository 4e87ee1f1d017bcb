#include "room/room_file_fields.h"

#include <cmath>

#include "room/float_text.h"

namespace qrk {

namespace {

constexpr char kKindCharacters[] = "0123456789ABCDEF";

}  // namespace

std::string CellName(int x, int y, int z) {
  return "x=" + std::to_string(x) + ", y=" + std::to_string(y) + ", z=" + std::to_string(z);
}

uint8_t CellCodeOf(char cell, char marker) {
  uint8_t code = 0;
  if (cell >= '1' && cell <= '9') code = BlockCode(cell - '0');
  if (cell >= 'A' && cell <= 'F') code = BlockCode(10 + (cell - 'A'));
  if (marker == kItemMarker) code = static_cast<uint8_t>(code | kCarriesItemBit);
  return code;
}

bool CellText(uint8_t code, char& cell, char& marker) {
  marker = (code & kCarriesItemBit) ? kItemMarker : ' ';
  const uint8_t plain = static_cast<uint8_t>(code & ~kCarriesItemBit);
  if (plain == 0) {
    cell = kEmptyCell;
    return true;
  }
  const int kind = Kind(plain);
  if (plain != BlockCode(kind) || kind < kPlainKind) return false;
  cell = kKindCharacters[kind];
  return true;
}

uint8_t GroupByteOf(int32_t group) {
  const uint8_t v = static_cast<uint8_t>(group);
  return IsGroup(v) ? GroupByte(v) : kNoGroupByte;
}

bool GroupText(uint8_t group, std::string& text) {
  if (group == kNoGroupByte) {
    text = "00";
    return true;
  }
  const int v = GroupOf(group);
  if (group != GroupByte(v) || !IsGroup(v)) return false;
  text = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  return true;
}

bool RealText(float v, std::string& text) {
  if (!std::isfinite(v)) return false;
  text = ShortestFloatText(v);
  return true;
}

}  // namespace qrk
