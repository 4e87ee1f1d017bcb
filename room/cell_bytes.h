#pragma once
// What the two bytes of a cell mean: its code in cellCodes and its group
// byte in cellGroups. Code bits: 7 occupied, 6 block (with 7), 5 carries an
// item, 4 roaming phase, 3..0 kind. Breaking or taking never clears the
// kind bits. A group byte is 8 times a colour group.
#include <cstdint>
#include <string>

namespace qrk {

inline constexpr uint8_t kOccupiedBit = 0x80;
inline constexpr uint8_t kBlockBit = 0x40;
inline constexpr uint8_t kCarriesItemBit = 0x20;  // what a room file's item marker sets
inline constexpr uint8_t kPhaseBit = 0x10;
inline constexpr uint8_t kKindBits = 0x0F;
inline constexpr uint8_t kBlockBase = kOccupiedBit | kBlockBit;  // 192, the code of kind 0

constexpr bool IsBlock(uint8_t code) { return code >= kBlockBase; }
constexpr bool IsItem(uint8_t code) { return code >= kOccupiedBit && code < kBlockBase; }
constexpr bool IsEmpty(uint8_t code) { return code < kOccupiedBit; }
constexpr int Kind(uint8_t code) { return code & kKindBits; }
// A block of the kind, carrying no item.
constexpr uint8_t BlockCode(int kind) { return static_cast<uint8_t>(kBlockBase + kind); }

// The kinds a room file gives are 1 to 15, "1" to "9" and "A" to "F".
inline constexpr int kPlainKind = 1;
inline constexpr int kLastToughKind = 10;
inline constexpr int kHiddenKind = 11;     // drawn only while revealTimer runs
inline constexpr int kBlinkingKind = 12;   // there for 10 ticks out of 20
inline constexpr int kRoamingKind = 13;    // moves to a free neighbour
inline constexpr int kRegrowingKind = 14;  // comes back after it breaks
inline constexpr int kBreedingKind = 15;   // puts plain blocks beside it
inline constexpr int kLastKind = 15;

// Kinds 2 to 10 are tough: a hit dents them to the kind below, so kind k
// takes k hits; every other kind breaks at the first.
constexpr bool IsTough(int kind) { return kind >= 2 && kind <= kLastToughKind; }
constexpr int HitsToBreak(int kind) { return IsTough(kind) ? kind : 1; }
// "plain block", "tough block, 3 hits", "hidden block", ...
std::string KindName(int kind);

// The colour groups a cell can have, and the byte of each.
inline constexpr int kFirstGroup = 4;
inline constexpr int kLastGroup = 31;
constexpr bool IsGroup(int group) { return group >= kFirstGroup && group <= kLastGroup; }
constexpr uint8_t GroupByte(int group) { return static_cast<uint8_t>(group * 8); }
constexpr int GroupOf(uint8_t groupByte) { return groupByte / 8; }
// What a room file gives for a group number outside 4 to 31: group 16.
inline constexpr uint8_t kNoGroupByte = GroupByte(16);

}  // namespace qrk
