// Writers of rooms.dat started side by side, released at the same moment.
// Which one goes first is the race's to decide; what must hold is that the
// archive, and every line each writer printed, are what running them one
// after another in some order gives: no reported change lost, no room
// number given twice, an archive that reads, nothing left beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"

namespace qrk {
namespace {

using test::Bytes;
using Rooms = std::vector<std::string>;  // room names, room 1 first
using Args = std::vector<std::string>;

constexpr int kStartRooms = 40;

std::vector<std::string> Lines(const std::string& outcome) {
  return {"", "Quorbix room editor", "", outcome, ""};
}

std::string RoomOfFile(const std::string& file) { return "Added " + file; }

// What a writer prints, and does to the rooms, when it runs on them alone.
std::vector<std::string> RunAlone(const Args& args, Rooms& rooms) {
  if (args[0] == "-a") {
    rooms.push_back(RoomOfFile(args[1]));
    return Lines("OK, '" + args[1] + "' added as room " + std::to_string(rooms.size()));
  }
  const int n = std::stoi(args[1]);
  if (n <= kProtectedRooms || n > static_cast<int>(rooms.size())) {
    return Lines("Cannot delete room " + args[1]);
  }
  rooms.erase(rooms.begin() + (n - 1));
  return Lines("OK, room " + args[1] + " deleted");
}

// The room names an archive holds; empty when it does not read.
Rooms RoomsIn(const Bytes& archive) {
  const ArchiveScan scan = ScanArchive(archive);
  Rooms rooms;
  if (!scan.problem.empty() || scan.blocks.size() != static_cast<size_t>(scan.count)) return {};
  for (const ArchiveBlock& block : scan.blocks) {
    RoomRecord record;
    std::string problem;
    if (!UnpackRoom(archive, block, record, problem)) return {};
    std::string name(record.begin(), record.begin() + 40);
    name.erase(name.find_last_not_of(' ') + 1);
    rooms.push_back(name);
  }
  return rooms;
}

Bytes ArchiveOfRooms(const Rooms& rooms) {
  static std::map<std::string, Bytes> blocks;
  Bytes archive{static_cast<uint8_t>(rooms.size() ^ kRoomCountMask)};
  for (const std::string& name : rooms) {
    auto [it, fresh] = blocks.try_emplace(name);
    if (fresh) it->second = test::BlockOf(test::RoomText(name));
    archive.insert(archive.end(), it->second.begin(), it->second.end());
  }
  return archive;
}

Rooms StartRooms() {
  Rooms rooms;
  for (int i = 1; i <= kStartRooms; ++i) rooms.push_back("Room " + std::to_string(i));
  return rooms;
}

// Whether some order of the writers gives the rooms found and every line
// printed. A killed writer printed nothing to go by; its change may have
// landed or not, but only whole.
bool SomeSerialOrder(const std::vector<Args>& writers, const std::vector<bool>& killed,
                     const std::vector<test::ProgramResult>& results, const Rooms& found) {
  std::vector<size_t> order(writers.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const size_t killedCount = std::count(killed.begin(), killed.end(), true);
  do {
    for (unsigned landed = 0; landed < (1u << killedCount); ++landed) {
      Rooms rooms = StartRooms();
      bool matches = true;
      for (size_t k = 0, i = 0; matches && i < order.size(); ++i) {
        const size_t w = order[i];
        if (!killed[w]) {
          matches = RunAlone(writers[w], rooms) == results[w].OutLines();
        } else if (landed & (1u << k++)) {
          RunAlone(writers[w], rooms);
        }
      }
      if (matches && rooms == found) return true;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  return false;
}

std::set<std::string> FilesIn(const test::TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// strace in front of a writer, killing it at its first call `call` on its
// new archive: by then it holds the lock, and the others wait for it.
// strace names the file both ways: the calls name it relatively, the
// descriptors absolutely.
std::vector<std::string> KilledAt(const test::TempDir& dir, const std::string& call) {
  return test::Strace("/dev/null", {"-P", "rooms.tmp", "-P", (dir / "rooms.tmp").string(), "-e",
                                    "trace=" + call, "-e", "inject=" + call + ":signal=SIGKILL"});
}

// The writers started together on an archive of 40 rooms, and the outcome
// checked. With killAt, the first writer is killed at that call.
void Race(const std::vector<Args>& writers, const std::string& killAt = "") {
  test::TempDir dir;
  dir.Write("rooms.dat", ArchiveOfRooms(StartRooms()));
  std::set<std::string> files{"rooms.dat"};
  std::vector<bool> killed(writers.size(), false);
  std::vector<test::Invocation> runs;
  for (size_t i = 0; i < writers.size(); ++i) {
    if (writers[i][0] == "-a") {
      dir.Write(writers[i][1], test::RoomText(RoomOfFile(writers[i][1])));
      files.insert(writers[i][1]);
    }
    runs.push_back({test::PlayProgram("qroomkit"), writers[i], {}});
  }
  if (!killAt.empty()) {
    runs[0].wrapper = KilledAt(dir, killAt);
    killed[0] = true;
  }
  const std::vector<test::ProgramResult> results = test::RunTogether(runs, dir.path());

  std::string told;
  for (size_t i = 0; i < writers.size(); ++i) {
    told += writers[i][0] + " " + writers[i][1] + " (" + std::to_string(results[i].exitStatus) +
            "): " + results[i].out + results[i].err;
    if (killed[i]) {
      EXPECT_EQ(results[i].exitStatus, 128 + 9) << "it was to be killed inside the lock";
    } else {
      EXPECT_EQ(results[i].exitStatus, 0);
      EXPECT_EQ(results[i].err, "");
    }
  }
  const Bytes archive = dir.Read("rooms.dat");
  const Rooms found = RoomsIn(archive);
  ASSERT_FALSE(found.empty()) << "the archive does not read; " << told;
  EXPECT_EQ(archive, ArchiveOfRooms(found));
  EXPECT_TRUE(SomeSerialOrder(writers, killed, results, found)) << told;

  // A writer killed last leaves its rooms.tmp; the next one takes no notice
  // of it, and takes it away.
  if (!killAt.empty()) {
    dir.Write("next.txt", test::RoomText("Next"));
    files.insert("next.txt");
    const test::ProgramResult next = test::Qroomkit(dir, {"-a", "next.txt"});
    EXPECT_EQ(next.OutLines(),
              Lines("OK, 'next.txt' added as room " + std::to_string(found.size() + 1)));
  }
  EXPECT_EQ(FilesIn(dir), files);
}

TEST(ConcurrentWriters, AddsStartedTogetherAllLandInSomeOrder) {
  for (int writers = 2; writers <= 8; ++writers) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::to_string(writers) + " writers, round " + std::to_string(round));
      std::vector<Args> adds;
      for (int i = 1; i <= writers; ++i) adds.push_back({"-a", "r" + std::to_string(i) + ".txt"});
      Race(adds);
    }
  }
}

TEST(ConcurrentWriters, AddsAndDeletesTakeTurns) {
  // Whether room 41 exists, and which room is the 35th, depends on who
  // went first.
  const std::vector<std::vector<Args>> mixes = {
      {{"-a", "a.txt"}, {"-d", "35"}},
      {{"-a", "a.txt"}, {"-a", "b.txt"}, {"-d", "41"}, {"-d", "35"}},
      {{"-d", "35"}, {"-d", "35"}, {"-a", "a.txt"}, {"-d", "40"}},
  };
  for (int round = 0; round < 5; ++round) {
    for (const std::vector<Args>& mix : mixes) {
      SCOPED_TRACE("round " + std::to_string(round) + " of a mix of " + std::to_string(mix.size()));
      Race(mix);
    }
  }
}

TEST(ConcurrentWriters, AWriterKilledInsideTheLockLetsTheOthersOn) {
  test::TempDir probe;
  if (test::RunProgram("strace", {"-o", "/dev/null", "true"}, probe.path()).exitStatus != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  for (const char* call : {"write", "fsync", "rename"}) {
    for (const Args& victim : {Args{"-a", "killed.txt"}, Args{"-d", "36"}}) {
      SCOPED_TRACE(victim[0] + " killed at its " + call);
      Race({victim, {"-a", "a.txt"}, {"-d", "35"}, {"-a", "b.txt"}}, call);
    }
  }
}

}  // namespace
}  // namespace qrk
