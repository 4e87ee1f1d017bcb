#include "app/room_archive.h"

#include <algorithm>
#include <string>

#include "pack/pack_smallest.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"
#include "room/game_state.h"

namespace qrk {

namespace {

// The archive that is really rewritten (the end of a symbolic link), and
// the temporary file beside it.
struct ArchivePaths {
  std::string archive;
  std::string temp;
};

ArchivePaths PathsFor(std::string_view name) {
  ArchivePaths paths{ResolveLinks(name), ""};
  const size_t slash = paths.archive.rfind('/');
  paths.temp = (slash == std::string::npos ? std::string() : paths.archive.substr(0, slash + 1)) +
               kArchiveTempName;
  return paths;
}

// The new archive: written as the temporary file beside the old one, with
// its permissions, and put in its place in one step once it is on disk.
// Any failure erases the temporary file and ends the program with the run
// time's error report; the old archive is then untouched.
class ArchiveRewrite {
 public:
  ArchiveRewrite(Machine& machine, const DosFile& archive, std::string temp)
      : machine_(machine), temp_(std::move(temp)) {
    Check(file_.Create(temp_));
    created_ = true;
    Check(file_.CopyModeFrom(archive));
  }

  void Write(std::span<const uint8_t> bytes) { Check(file_.Write(bytes.data(), bytes.size())); }

  void Commit(DosFile& archive) {
    Check(file_.FlushToDisk());
    Check(file_.Close());
    archive.Close();  // it was only read from
    Check(RenameFile(temp_, archive.Name()));
    FlushDirectoryOf(archive.Name());
  }

 private:
  void Check(const IoStatus& status) {
    if (status.ok()) return;
    file_.Close();
    if (created_) EraseFile(temp_);
    RunTimeError(machine_, status.code, temp_, status.detail);
  }

  Machine& machine_;
  std::string temp_;
  DosFile file_;
  bool created_ = false;
};

// Opens the archive for reading and writing, as the original did (so a
// read-only archive is refused), and reads its count byte.
int OpenArchive(Machine& machine, DosFile& archive, const ArchivePaths& paths,
                std::string_view name) {
  CheckIo(machine, archive.Open(paths.archive, DosFile::Mode::kReadWrite), name);
  uint8_t countByte = 0;
  CheckIo(machine, archive.Read(&countByte, 1), name);
  return countByte ^ kRoomCountMask;
}

uint8_t ScrambledCount(int count) { return static_cast<uint8_t>(count ^ kRoomCountMask); }

// Rooms are numbered by the count byte and found by the blocks' framing. A
// block cut off by the end of the file, or a count that disagrees with the
// blocks, would leave the changed archive's rooms under wrong numbers (an
// added room could not be read back), so such an archive is left as it is.
void CheckArchiveFraming(Machine& machine, const ArchiveScan& scan, int count,
                         std::string_view name) {
  if (!scan.problem.empty()) RunTimeError(machine, kDiskReadError, name, scan.problem);
  if (scan.blocks.size() != static_cast<size_t>(count)) {
    RunTimeError(machine, kDiskReadError, name,
                 "the count byte says " + std::to_string(count) + " rooms, the file holds " +
                     std::to_string(scan.blocks.size()));
  }
}

}  // namespace

uint8_t AddRoomToArchive(Machine& machine, GameState& g, std::string_view name) {
  const RoomRecord record = BuildRoomRecord(g);
  const PackedData packed = PackSmallest(record.data(), record.size());

  const ArchivePaths paths = PathsFor(name);
  DosFile archive;
  const int count = OpenArchive(machine, archive, paths, name);
  if (count == kMaxRooms) {
    machine.WriteLine("Sorry, roomfile is full (255 rooms)");
    return 0;
  }
  std::vector<uint8_t> bytes{ScrambledCount(count)};
  CheckIo(machine, archive.ReadToEnd(bytes), name);
  CheckArchiveFraming(machine, ScanArchive(bytes), count, name);

  uint8_t header[kPackedHeaderSize];
  EncodePackedHeader({static_cast<uint16_t>(record.size()),
                      static_cast<uint16_t>(packed.stored.size()), packed.method},
                     header);
  const uint8_t newCount = ScrambledCount(count + 1);
  ArchiveRewrite out(machine, archive, paths.temp);
  out.Write({&newCount, 1});
  out.Write(std::span(bytes).subspan(1));
  out.Write(header);
  out.Write(packed.stored);
  out.Commit(archive);
  return static_cast<uint8_t>(count + 1);
}

void DeleteRoomFromArchive(Machine& machine, int16_t n, std::string_view typed,
                           std::string_view name) {
  const ArchivePaths paths = PathsFor(name);
  DosFile archive;
  const int count = OpenArchive(machine, archive, paths, name);
  if (n <= kProtectedRooms || n > count) {
    archive.Close();
    machine.WriteLine("Cannot delete room " + std::to_string(n));
    return;
  }
  std::vector<uint8_t> bytes{ScrambledCount(count)};
  CheckIo(machine, archive.ReadToEnd(bytes), name);

  // Every block goes through the copy area: one too large for it means a
  // damaged archive, and nothing is written.
  const ArchiveScan scan = ScanArchive(bytes);
  for (size_t i = 0; i < scan.blocks.size(); ++i) {
    const size_t stored = scan.blocks[i].header.storedSize;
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
  ArchiveRewrite out(machine, archive, paths.temp);
  out.Write({&newCount, 1});
  out.Write(std::span(bytes).subspan(1, gone.offset - 1));
  out.Write(std::span(bytes).subspan(goneEnd));
  out.Commit(archive);
  machine.WriteLine("OK, room " + std::string(typed) + " deleted");
}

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
    if (left - kPackedHeaderSize < header.storedSize) {
      scan.problem = block + " stores " + std::to_string(header.storedSize) + " bytes, but only " +
                     std::to_string(left - kPackedHeaderSize) + " follow its header";
      break;
    }
    scan.blocks.push_back({pos, header});
    pos += kPackedHeaderSize + header.storedSize;
  }
  return scan;
}

bool UnpackRoom(std::span<const uint8_t> bytes, const ArchiveBlock& block, RoomRecord& record,
                std::string& problem) {
  const PackedHeader& h = block.header;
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
  if (r.damaged || r.written != kRoomRecordSize) {
    problem = "its packed bytes (method " + std::to_string(h.method) + ") are damaged";
    return false;
  }
  return true;
}

}  // namespace qrk
