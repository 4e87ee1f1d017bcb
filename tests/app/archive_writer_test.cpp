// What every command that changes rooms.dat shares: the lock it waits for,
// and a rooms.tmp of its own making.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/app_fixture.h"

namespace qrk {
namespace {

using test::ArchiveOf;
using test::Bytes;
using test::RoomText;

// A command, what it needs in its directory, and the archive it leaves.
struct Command {
  std::vector<std::string> args;
  // Whether it starts from an archive of 40 rooms; init starts with none.
  bool onAnArchive;
  Bytes after;
};

std::vector<Command> Commands() {
  Bytes added = ArchiveOf(40);
  const Bytes block = test::BlockOf(RoomText("Room 41"));
  // Adding changes the masked count and appends one block; the 40 old blocks keep their bytes.
  added[0] = 41 ^ kRoomCountMask;
  added.insert(added.end(), block.begin(), block.end());
  return {{{"qroomkit", "-a", "room"}, true, added},
          {{"qroomkit", "-d", "40"}, true, ArchiveOf(39)},
          {{"qroomtool", "init"}, false, ArchiveOf(0)}};
}

void Prepare(const test::TempDir& dir, const Command& c) {
  if (c.onAnArchive) dir.Write("rooms.dat", ArchiveOf(40));
  dir.Write("room.txt", RoomText("Room 41"));
}

// Shared by the plain and the background run, so that both start a command the same way.
test::Invocation Invocation(const Command& c) {
  return {
      test::PlayProgram(c.args[0]), std::vector<std::string>(c.args.begin() + 1, c.args.end()), {}};
}

test::ProgramResult RunCommand(const test::TempDir& dir, const Command& c) {
  const test::Invocation run = Invocation(c);
  return test::RunProgram(run.program, run.args, dir.path());
}

TEST(ArchiveWriter, WhateverHasTheNameRoomsTmpIsReplacedAndNoLinkIsFollowed) {
  struct Stale {
    const char* what;
    void (*make)(const test::TempDir& dir, const test::TempDir& elsewhere);
  };
  const Stale stales[] = {
      {"a read-only leftover of a killed run",
       [](const test::TempDir& dir, const test::TempDir&) {
         dir.Write("rooms.tmp", "half an archive");
         // Opening this leftover for writing fails for an ordinary user, so it has to be removed
         // or renamed over.
         chmod((dir / "rooms.tmp").c_str(), 0444);
       }},
      {"a link to a file elsewhere",
       [](const test::TempDir& dir, const test::TempDir& elsewhere) {
         elsewhere.Write("victim", "not an archive");
         std::filesystem::create_symlink(elsewhere / "victim", dir / "rooms.tmp");
       }},
      {"a link to where no file is yet",
       [](const test::TempDir& dir, const test::TempDir& elsewhere) {
         // Here a plain open that creates files would follow the link and make the victim.
         std::filesystem::create_symlink(elsewhere / "victim", dir / "rooms.tmp");
       }},
  };
  for (const Command& c : Commands()) {
    for (const Stale& stale : stales) {
      SCOPED_TRACE(c.args[1] + " with " + stale.what + " as rooms.tmp");
      test::TempDir dir, elsewhere;
      Prepare(dir, c);
      stale.make(dir, elsewhere);
      const Bytes victim = elsewhere.Read("victim");
      const test::ProgramResult r = RunCommand(dir, c);
      EXPECT_EQ(r.exitStatus, 0) << r.err;
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(dir.Read("rooms.dat"), c.after);
      // Had the rooms.tmp link been kept and renamed, rooms.dat would now be that link.
      EXPECT_FALSE(std::filesystem::is_symlink(dir / "rooms.dat"));
      // symlink_status looks at the link itself; exists on the plain path would call a dangling
      // link absent.
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "rooms.tmp")));
      EXPECT_EQ(elsewhere.Read("victim"), victim) << "written through the link";
    }
  }
}

// The lock is the archive directory's: held here, every writer waits.
class HeldLock {
 public:
  // The lock belongs to the open directory, so a descriptor inherited by a started writer would
  // keep it held after Release; O_CLOEXEC prevents that.
  explicit HeldLock(const std::filesystem::path& dir)
      : fd_(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(flock(fd_, LOCK_EX), 0);
  }
  ~HeldLock() { Release(); }
  // Closing the only descriptor drops the lock. The -1 makes a second call, such as the
  // destructor's, do nothing.
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST(ArchiveWriter, AWriterWaitsForTheLockAndAfterTwoSecondsSaysSoOnce) {
  using namespace std::chrono_literals;
  const std::string waiting = "waiting for another program to finish with rooms.dat\n";
  // Every command at once, each in a directory of its own, each blocked.
  const std::vector<Command> commands = Commands();
  std::vector<std::unique_ptr<test::TempDir>> dirs;
  // Held by pointer: a growing vector of plain HeldLock objects would copy them and destroy the
  // old ones, which closes the descriptors and drops the locks.
  std::vector<std::unique_ptr<HeldLock>> locks;
  std::vector<std::unique_ptr<test::StartedProgram>> writers;
  const auto start = std::chrono::steady_clock::now();
  for (const Command& c : commands) {
    dirs.push_back(std::make_unique<test::TempDir>());
    Prepare(*dirs.back(), c);
    // Taken before the writer starts, so that it finds the lock held from its first try.
    locks.push_back(std::make_unique<HeldLock>(dirs.back()->path()));
    writers.push_back(std::make_unique<test::StartedProgram>(Invocation(c), dirs.back()->path()));
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    const Command& c = commands[i];
    SCOPED_TRACE(c.args[1]);
    const Bytes before = dirs[i]->Read("rooms.dat");
    // Polls until the notice appears; the 10 s cap ends the wait if it does not, and the check of
    // its text then fails.
    while (writers[i]->ErrSoFar().empty() && std::chrono::steady_clock::now() - start < 10s) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(writers[i]->ErrSoFar(), waiting);
    EXPECT_EQ(dirs[i]->Read("rooms.dat"), before) << "written without the lock";
    // Frees only this writer; the others wait on locks of their own.
    locks[i]->Release();

    const test::ProgramResult r = writers[i]->Wait();
    EXPECT_EQ(r.exitStatus, 0);
    // Still a single copy after the whole run: the notice is not repeated.
    EXPECT_EQ(r.err, waiting);
    test::TempDir unhindered;
    Prepare(unhindered, c);
    // The same output as from a run that had no lock to wait for: the notice goes to the error
    // output alone.
    EXPECT_EQ(r.out, RunCommand(unhindered, c).out);
    EXPECT_EQ(dirs[i]->Read("rooms.dat"), c.after);
  }
}

}  // namespace
}  // namespace qrk
