/*
 * Adds, replaces and deletes rooms by reading the whole archive into memory, checking it, and
 * committing a new one pieced together from spans of the old bytes. Each change follows the same
 * order: the writer reads under its lock, the count byte is unscrambled, the room number or the
 * limit is checked, ScanArchive finds the blocks, and CheckArchiveFraming compares them with the
 * count. Only then is anything written. ScanArchive and UnpackRoom also serve readers, and report
 * problems as text instead of ending the program.
 */
#include "app/room_archive.h"

#include <algorithm>
#include <string>

#include "app/archive_writer.h"
#include "pack/pack_smallest.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "room/game_state.h"

namespace qrk {

namespace {

// The run time's error report for a failure of the writer.
void Check(Machine& machine, const ArchiveStatus& status) {
  // RunTimeError ends the program, so the callers carry on without testing the status again.
  if (!status.ok()) RunTimeError(machine, status.io.code, status.file, status.io.detail);
}

// Exclusive-or undoes itself, so the same mask reads and writes the count: 1 is stored as 0x6A,
// and 0x6A ^ 0x6B is 1 again.
uint8_t ScrambledCount(int count) { return static_cast<uint8_t>(count ^ kRoomCountMask); }

// Rooms are numbered by the count byte and found by the blocks' framing. A
// block cut off by the end of the file, or a count that disagrees with the
// blocks, would leave the changed archive's rooms under wrong numbers (an
// added room could not be read back), so such an archive is left as it is.
void CheckArchiveFraming(Machine& machine, const ArchiveScan& scan, int count,
                         std::string_view name) {
  // The scan's problem comes first: a scan that stopped early also has too few blocks, and the
  // count message would hide the real cause.
  if (!scan.problem.empty()) RunTimeError(machine, kDiskReadError, name, scan.problem);
  if (scan.blocks.size() != static_cast<size_t>(count)) {
    RunTimeError(machine, kDiskReadError, name,
                 "the count byte says " + std::to_string(count) + " rooms, the file holds " +
                     std::to_string(scan.blocks.size()));
  }
}

// The room in g as the block the archive stores: its header and its bytes
// packed the smallest way.
struct RoomBlock {
  uint8_t header[kPackedHeaderSize];
  PackedData packed;
};

RoomBlock PackRoom(GameState& g) {
  const RoomRecord record = BuildRoomRecord(g);
  RoomBlock block{{}, PackSmallest(record.data(), record.size())};
  EncodePackedHeader({static_cast<uint16_t>(record.size()),
                      static_cast<uint16_t>(block.packed.stored.size()), block.packed.method},
                     block.header);
  return block;
}

}  // namespace

uint8_t AddRoomToArchive(Machine& machine, GameState& g, std::string_view name) {
  // Packing needs nothing from the archive, so it is done before the lock is taken and other
  // programs wait less.
  const RoomBlock block = PackRoom(g);

  ArchiveWriter writer(machine, name);
  std::vector<uint8_t> bytes;
  Check(machine, writer.Read(bytes));
  const int count = bytes[0] ^ kRoomCountMask;
  // One more room would not fit the count byte: 256 would wrap to 0, which is also the return
  // value for "not added".
  if (count == kMaxRooms) {
    machine.WriteLine("Sorry, roomfile is full (255 rooms)");
    return 0;
  }
  CheckArchiveFraming(machine, ScanArchive(bytes), count, name);

  const uint8_t newCount = ScrambledCount(count + 1);
  // The new archive is the new count byte, all the old blocks without the old count byte, then the
  // new block at the end. The spans point into locals, which must live until Commit returns.
  Check(machine,
        writer.Commit(
            {{&newCount, 1}, std::span(bytes).subspan(1), block.header, block.packed.stored}));
  return static_cast<uint8_t>(count + 1);
}

ReplaceOutcome ReplaceRoomInArchive(Machine& machine, int n, GameState& g, int& count,
                                    std::string_view name) {
  const RoomBlock block = PackRoom(g);
  ArchiveWriter writer(machine, name);
  std::vector<uint8_t> bytes;
  Check(machine, writer.Read(bytes));
  count = bytes[0] ^ kRoomCountMask;
  // count is already set here, so the caller has it for the refusals too. Numbers below 1 are
  // sorted out first, or the next test would call them protected.
  if (n < 1) return ReplaceOutcome::kNoSuchRoom;
  if (n <= kProtectedRooms) return ReplaceOutcome::kProtected;
  if (n > count) return ReplaceOutcome::kNoSuchRoom;
  const ArchiveScan scan = ScanArchive(bytes);
  CheckArchiveFraming(machine, scan, count, name);

  // Every other block is carried over unread, as it stands.
  const ArchiveBlock& old = scan.blocks[static_cast<size_t>(n - 1)];
  // A block's length is its header plus the stored size, not the unpacked size. The new block may
  // be longer or shorter than the old one, since the rest simply follows it; the count byte lies
  // in the first span and stays unchanged.
  const size_t oldEnd = old.offset + kPackedHeaderSize + old.header.storedSize;
  Check(machine, writer.Commit({std::span(bytes).first(old.offset), block.header,
                                block.packed.stored, std::span(bytes).subspan(oldEnd)}));
  return ReplaceOutcome::kReplaced;
}

void DeleteRoomFromArchive(Machine& machine, int16_t n, std::string_view typed,
                           std::string_view name) {
  ArchiveWriter writer(machine, name);
  std::vector<uint8_t> bytes;
  Check(machine, writer.Read(bytes));
  const int count = bytes[0] ^ kRoomCountMask;
  // The first half also refuses zero and negative numbers, so n - 1 below is a valid index once
  // the framing check has passed.
  if (n <= kProtectedRooms || n > count) {
    machine.WriteLine("Cannot delete room " + std::to_string(n));
    return;
  }

  // Every block goes through the copy area: one too large for it means a
  // damaged archive, and nothing is written.
  const ArchiveScan scan = ScanArchive(bytes);
  for (size_t i = 0; i < scan.blocks.size(); ++i) {
    const size_t stored = scan.blocks[i].header.storedSize;
    // The 2 is the method word: 712 stored bytes make 714 and pass, 713 make 715 and stop the
    // command. All blocks are tested, not just the one to be deleted.
    if (stored + 2 > kCopyAreaSize) {
      RunTimeError(machine, kDiskReadError, name,
                   "damaged block: room " + std::to_string(i + 1) + " stores " +
                       std::to_string(stored) + " bytes");
    }
  }
  CheckArchiveFraming(machine, scan, count, name);

  const ArchiveBlock& gone = scan.blocks[static_cast<size_t>(n - 1)];
  const size_t goneEnd = gone.offset + kPackedHeaderSize + gone.header.storedSize;
  const uint8_t newCount = ScrambledCount(count - 1);
  // The second piece starts after the count byte, hence the - 1: with the block at offset 1001 it
  // takes the 1000 bytes from 1 to 1000. When the last room goes, the third piece is empty. Later
  // rooms move down one number, as a room's number is just its position.
  Check(machine, writer.Commit({{&newCount, 1},
                                std::span(bytes).subspan(1, gone.offset - 1),
                                std::span(bytes).subspan(goneEnd)}));
  machine.WriteLine("OK, room " + std::string(typed) + " deleted");
}

// Walks from header to header, starting after the count byte. A file of just the count byte gives
// no blocks and no problem; comparing the count with the blocks is left to the caller.
ArchiveScan ScanArchive(std::span<const uint8_t> bytes) {
  ArchiveScan scan;
  if (bytes.empty()) {
    scan.problem = "the file is empty: it has no count byte";
    return scan;
  }
  scan.count = bytes[0] ^ kRoomCountMask;
  size_t pos = 1;
  while (pos < bytes.size()) {
    const size_t left = bytes.size() - pos;
    const std::string block = "the block of room " + std::to_string(scan.blocks.size() + 1) +
                              " at offset " + std::to_string(pos);
    if (left < kPackedHeaderSize) {
      scan.problem = block + " is cut off in its header";
      break;
    }
    const PackedHeader header = DecodePackedHeader(bytes.data() + pos);
    // The header is known to fit, so this subtraction cannot wrap below zero.
    if (left - kPackedHeaderSize < header.storedSize) {
      scan.problem = block + " stores " + std::to_string(header.storedSize) + " bytes, but only " +
                     std::to_string(left - kPackedHeaderSize) + " follow its header";
      break;
    }
    // Added only after both length checks, so every listed block lies wholly inside bytes.
    scan.blocks.push_back({pos, header});
    pos += kPackedHeaderSize + header.storedSize;
  }
  return scan;
}

bool UnpackRoom(std::span<const uint8_t> bytes, const ArchiveBlock& block, RoomRecord& record,
                std::string& problem) {
  const PackedHeader& h = block.header;
  // Checked before anything is written, since record has exactly this size. The block must come
  // from a scan of these same bytes, because its offset is used unchecked.
  if (h.unpackedSize != kRoomRecordSize) {
    problem = "it unpacks to " + std::to_string(h.unpackedSize) + " bytes, not a room's " +
              std::to_string(kRoomRecordSize);
    return false;
  }
  const uint8_t* stored = bytes.data() + block.offset + kPackedHeaderSize;
  if (h.method == 0) {
    if (h.storedSize != kRoomRecordSize) {
      problem = "it is stored plain in " + std::to_string(h.storedSize) + " bytes";
      return false;
    }
    std::copy_n(stored, kRoomRecordSize, record.begin());
    return true;
  }
  const DecodeResult r =
      UnpackBlock(record.data(), record.size(), stored, h.method, h.unpackedSize, h.storedSize);
  // A stream that decodes without damage but ends early is refused too, or the record would be
  // only partly filled.
  if (r.damaged || r.written != kRoomRecordSize) {
    problem = "its packed bytes (method " + std::to_string(h.method) + ") are damaged";
    return false;
  }
  return true;
}

std::string RoomName(const RoomRecord& record) {
  const std::string_view name(
      reinterpret_cast<const char*>(record.data()) + RoomRecordLayout::kName,
      RoomRecordLayout::kNameLength);
  return std::string(WithoutTrailingSpaces(name));
}

}  // namespace qrk
