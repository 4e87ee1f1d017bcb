// The archive commands on an archive of 254 rooms, next to what copying
// that archive once costs (read it, write it beside, flush, rename): adding
// and deleting a room should cost little more.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/room_archive.h"
#include "pack/pack_smallest.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/system_backend.h"
#include "room/game_state.h"
#include "room/room_record.h"

namespace {

using Bytes = std::vector<uint8_t>;

// g is reset first, so a room depends on n alone and not on the room made before it. n also shifts
// the patterns below, so that neighbouring rooms differ.
void MakeRoom(int n, qrk::GameState& g) {
  g = qrk::GameState{};
  g.roomName.Assign("Room " + std::to_string(n));
  g.nameColour = static_cast<uint8_t>(n);
  g.ballCell = {2, 0, 5};
  g.ballRadius = 12;
  g.bounceFactor = 0.8f;
  g.pushStrength = 0.05f;
  for (int i = 0; i < qrk::kCells; ++i) {
    // One cell in seven gets a code, from 193 to 207: with n = 7, cell 0 gets 193 + 7 = 200. The
    // other cells are 0.
    g.cellCodes[i] = ((i + n) % 7 == 0) ? static_cast<uint8_t>(193 + (i + n) % 15) : 0;
    // Cells with a code get a multiple of 8 from 32 to 96, the empty ones 128.
    g.cellGroups[i] = g.cellCodes[i] ? static_cast<uint8_t>(8 * (4 + i % 9)) : 128;
    g.wallMarks[i] = (i + n) % 13 == 0;
  }
}

// The console lines of the commands are not part of the measurement.
class QuietBackend : public qrk::SystemBackend {
 public:
  void ConsoleLine(std::string_view) override {}
};

// A fresh directory holding an archive of 254 rooms, the current directory
// while it lives.
class ArchiveDir {
 public:
  ArchiveDir() : previous_(std::filesystem::current_path()) {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "qrk-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
    // The count byte must agree with the 254 blocks added below, or the commands would stop at
    // their framing check.
    archive_.push_back(254 ^ qrk::kRoomCountMask);
    auto g = std::make_unique<qrk::GameState>();
    for (int n = 1; n <= 254; ++n) {
      MakeRoom(n, *g);
      const qrk::RoomRecord r = qrk::BuildRoomRecord(*g);
      // The bytes go in as they come, so PackBlock has to supply the header along with the packed
      // data.
      const Bytes block = qrk::PackBlock(r.data(), r.size());
      archive_.insert(archive_.end(), block.begin(), block.end());
    }
  }
  ~ArchiveDir() {
    // The process leaves the directory before it is removed.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  // Puts back the 254-room archive from memory, because each add or delete changes the file.
  void Reset() const {
    qrk::DosFile f;
    f.Create(qrk::kArchiveName);
    f.Write(archive_.data(), archive_.size());
  }
  size_t Size() const { return archive_.size(); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
  Bytes archive_;
};

void BM_CopyArchiveOnce(benchmark::State& state) {
  ArchiveDir dir;
  dir.Reset();
  // No reset is needed between turns: the renamed copy has the same bytes as the file just read.
  for (auto _ : state) {
    Bytes bytes;
    qrk::ReadWholeFile(qrk::kArchiveName, bytes);
    qrk::DosFile out;
    out.Create(qrk::kArchiveTempName);
    out.Write(bytes.data(), bytes.size());
    out.FlushToDisk();
    out.Close();
    qrk::RenameFile(qrk::kArchiveTempName, qrk::kArchiveName);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dir.Size()));
}

void BM_AddRoomTo254(benchmark::State& state) {
  ArchiveDir dir;
  QuietBackend backend;
  qrk::Machine machine(backend);
  auto g = std::make_unique<qrk::GameState>();
  for (auto _ : state) {
    // Restoring the archive and making the room are kept out of the measured time.
    state.PauseTiming();
    dir.Reset();
    MakeRoom(255, *g);
    state.ResumeTiming();
    // 254 rooms plus one gives number 255. Without the reset, the next turn would find a full
    // archive and get 0.
    if (qrk::AddRoomToArchive(machine, *g) != 255) state.SkipWithError("not added");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dir.Size()));
}

void BM_DeleteRoomFrom254(benchmark::State& state) {
  ArchiveDir dir;
  QuietBackend backend;
  qrk::Machine machine(backend);
  for (auto _ : state) {
    state.PauseTiming();
    dir.Reset();
    state.ResumeTiming();
    // Room 100 is above the 33 protected ones and has blocks on both sides, so both spans around
    // the gap hold data.
    qrk::DeleteRoomFromArchive(machine, 100, "100");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dir.Size()));
}

BENCHMARK(BM_CopyArchiveOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddRoomTo254)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteRoomFrom254)->Unit(benchmark::kMicrosecond);

}  // namespace
