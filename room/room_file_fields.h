#pragma once
// Where the values of a room file's row and wall lines stand, and how a
// room file writes each value, so that it reads back as the same byte.
#include <cstddef>
#include <cstdint>
#include <string>

#include "room/cell_bytes.h"

namespace qrk {

inline constexpr size_t kRoomNameLength = 40;  // the characters of line 1 that are kept

// Character positions, counted from 0: the cell character of column x and
// its item marker just after it, the two characters of its group number,
// and the tile character of wall w, column c.
constexpr size_t CellPosition(int x) { return 2 + 2 * x; }
constexpr size_t MarkerPosition(int x) { return CellPosition(x) + 1; }
constexpr size_t GroupPosition(int x) { return 17 + 3 * x; }
inline constexpr size_t kGroupWidth = 2;
constexpr size_t WallTilePosition(int wall, int column) { return 13 * wall + 1 + 2 * column; }

inline constexpr char kItemMarker = '\'';  // sets kCarriesItemBit
inline constexpr char kEmptyCell = '.';
inline constexpr char kOpenTile = '#';
inline constexpr char kClosedTile = '.';

// A cell as messages about a room file name it: "x=1, y=2, z=3".
std::string CellName(int x, int y, int z);

// Cell character and item marker to cell code: "1"-"9", "A"-"F" are blocks
// of kinds 1 to 15; any other character is an empty cell; the marker adds
// kCarriesItemBit, also to an empty cell.
uint8_t CellCodeOf(char cell, char marker);
// The cell character and item marker of a code; false for a code that no
// room file gives (an item lying free, a phase bit, kind 0).
bool CellText(uint8_t code, char& cell, char& marker);
// A group number's low 8 bits v to the group byte: GroupByte(v) for a
// group v of 4 to 31, else kNoGroupByte.
uint8_t GroupByteOf(int32_t group);
// The two digits of a group byte: those of its group for groups 4 to 31,
// and "00" for kNoGroupByte, which every other number gives; false for a
// byte that no room file gives.
bool GroupText(uint8_t group, std::string& text);
// The shortest decimal text that reads back to v; false when v is not finite.
bool RealText(float v, std::string& text);

}  // namespace qrk
