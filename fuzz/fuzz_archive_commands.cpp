// qroomkit -a and -d on any "rooms.dat": whatever the file holds, the
// command either refuses it and leaves it byte for byte as it was, or
// leaves exactly the archive it promised; rooms.tmp never stays behind.
// The first input byte picks the command and the room to delete.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/room_archive.h"
#include "fixtures/fixture_room.h"
#include "pack/pack_smallest.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/system_backend.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "room/room_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The run time's error report ends the program; here it unwinds back to
// the fuzzer instead, so that the files can be looked at afterwards.
struct ProgramStopped {};

class Console : public qrk::SystemBackend {
 public:
  void ConsoleLine(std::string_view line) override { last = line; }
  void ErrorLine(std::string_view) override { throw ProgramStopped{}; }
  std::string last;
};

// A directory in memory where it can be had, removed at exit.
struct WorkDir {
  std::filesystem::path path;
  WorkDir() {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "qrk-fuzz-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

qrk::GameState Room() {
  qrk::test::FixtureRoom room;
  room.blocks = {{0, 0, 5}, {5, 5, 0, '9', true}, {1, 4, 2, 'E'}};
  const std::string text = room.Text();
  qrk::GameState g{};
  qrk::ReadRoomBytes(g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  return g;
}

Bytes ReadBack(const std::string& name) {
  Bytes bytes;
  if (!qrk::ReadWholeFile(name, bytes).ok()) std::abort();
  return bytes;
}

void Expect(bool good) {
  if (!good) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const WorkDir dir;
  static const std::string archive = (dir.path / "rooms.dat").string();
  static const std::string temp = (dir.path / "rooms.tmp").string();
  static const std::unique_ptr<qrk::GameState> room = std::make_unique<qrk::GameState>(Room());
  const bool add = data[0] & 0x80;
  const int16_t n = static_cast<int16_t>(data[0] & 0x7F) - 8;  // -8 to 119
  const Bytes before(data + 1, data + size);
  {
    qrk::DosFile f;
    if (!f.Create(archive).ok() || !f.Write(before.data(), before.size()).ok()) return 0;
  }

  Console console;
  qrk::Machine machine(console);
  auto g = std::make_unique<qrk::GameState>(*room);
  int added = 0;
  bool stopped = false;
  try {
    if (add)
      added = qrk::AddRoomToArchive(machine, *g, archive);
    else
      qrk::DeleteRoomFromArchive(machine, n, std::to_string(n), archive);
  } catch (const ProgramStopped&) {
    stopped = true;
  }
  const Bytes after = ReadBack(archive);
  struct stat st {};
  Expect(stat(temp.c_str(), &st) != 0);
  const bool done = add ? added != 0 : console.last.rfind("OK, room ", 0) == 0;
  if (stopped || !done) {
    Expect(after == before);
    return 0;
  }

  // What the command promised: the count moved by one, and the room's
  // block appended or the block of room n taken out, all else unchanged.
  const int count = before[0] ^ qrk::kRoomCountMask;
  Expect(after.size() > 0 && (after[0] ^ qrk::kRoomCountMask) == (add ? count + 1 : count - 1));
  if (add) {
    Expect(added == count + 1);
    const qrk::RoomRecord record = qrk::BuildRoomRecord(*g);
    Bytes expected = before;
    expected[0] = after[0];
    const Bytes block = qrk::PackBlock(record.data(), record.size());
    expected.insert(expected.end(), block.begin(), block.end());
    Expect(after == expected);
    // ... and it must read back as the last room.
    const qrk::ArchiveScan scan = qrk::ScanArchive(after);
    Expect(scan.problem.empty() && !scan.blocks.empty() &&
           scan.blocks.back().offset == before.size());
  } else {
    const qrk::ArchiveScan scan = qrk::ScanArchive(before);
    Expect(scan.problem.empty() && n > qrk::kProtectedRooms && n <= count &&
           static_cast<size_t>(n) <= scan.blocks.size());
    const qrk::ArchiveBlock& gone = scan.blocks[n - 1];
    Bytes expected(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(gone.offset));
    expected[0] = after[0];
    expected.insert(
        expected.end(),
        before.begin() + static_cast<std::ptrdiff_t>(gone.offset + qrk::kPackedHeaderSize +
                                                     gone.header.storedSize),
        before.end());
    Expect(after == expected);
  }
  return 0;
}
