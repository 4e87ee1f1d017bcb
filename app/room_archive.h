#pragma once
// The room archive "rooms.dat": a scrambled count byte, then one packed
// block per room, room 1 first. Rooms 1 to 33 are the game's own and are
// never deleted.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pack/packed_block.h"
#include "room/room_record.h"

namespace qrk {

class Machine;
struct GameState;

inline constexpr char kArchiveName[] = "rooms.dat";
inline constexpr char kArchiveTempName[] = "rooms.tmp";
// The stored count byte is the count exclusive-or this mask.
inline constexpr uint8_t kRoomCountMask = 0x6B;
inline constexpr int kMaxRooms = 255;
inline constexpr int kProtectedRooms = 33;
// The delete command's copy area holds a block's method word and at most
// 712 stored bytes.
inline constexpr size_t kCopyAreaSize = 714;

// Packs the room held in g and appends it to the archive. Returns the new
// room's number, or 0 when the archive already held 255 rooms (it then
// prints why and changes nothing). The new archive is written beside the
// old one and put in its place in one step, so a failure, which ends the
// program with the run time's error report, leaves the archive as it was.
uint8_t AddRoomToArchive(Machine& machine, GameState& g, std::string_view archive = kArchiveName);

// Removes room n (typed is the number as the user wrote it, for the
// confirmation), or refuses rooms 33 and below and beyond the count;
// prints the outcome line in both cases.
void DeleteRoomFromArchive(Machine& machine, int16_t n, std::string_view typed,
                           std::string_view archive = kArchiveName);

enum class ReplaceOutcome { kReplaced, kProtected, kNoSuchRoom };

// Puts the room held in g in the place of room n, under the same number,
// with the same safety as AddRoomToArchive. Rooms 1 to 33 and numbers
// beyond the count are refused and nothing changes; count receives the
// number of rooms.
ReplaceOutcome ReplaceRoomInArchive(Machine& machine, int n, GameState& g, int& count,
                                    std::string_view archive = kArchiveName);

// The layout of an archive's bytes, for the tools that read it.
struct ArchiveBlock {
  size_t offset = 0;  // of the block's header
  PackedHeader header;
};
struct ArchiveScan {
  int count = 0;                     // the count byte, unscrambled
  std::vector<ArchiveBlock> blocks;  // every whole block
  std::string problem;               // why the file does not end after a whole block
};
ArchiveScan ScanArchive(std::span<const uint8_t> bytes);

// The room record of one scanned block; false with the reason when the
// block does not hold one.
bool UnpackRoom(std::span<const uint8_t> bytes, const ArchiveBlock& block, RoomRecord& record,
                std::string& problem);

// The room's name without its padding.
std::string RoomName(const RoomRecord& record);

}  // namespace qrk
