// -a and -d with the disk failing under them: every call that locks the
// archive's directory, clears the way for the new archive or creates,
// writes, flushes, closes or renames it made to fail in turn,
// then a full disk and a file size limit. After each failure rooms.dat
// must be byte for byte as it was before the command or as it is after a
// clean run, never anything else; the exit status is the disk write
// error's number, and no rooms.tmp stays behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"

namespace qrk {
namespace {

using test::Bytes;

// A command on an archive, and the archive a clean run leaves.
struct Command {
  std::vector<std::string> args;
  Bytes before;
  Bytes after;
  std::string doneLine;
};

void Prepare(const test::TempDir& dir, const Bytes& archive) {
  dir.Write("rooms.dat", archive);
  dir.Write("room.txt", test::RoomText("Added room"));
}

Command Clean(std::vector<std::string> args, const Bytes& before, std::string doneLine) {
  test::TempDir dir;
  Prepare(dir, before);
  const test::ProgramResult r = test::Qroomkit(dir, args);
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  return {std::move(args), before, dir.Read("rooms.dat"), std::move(doneLine)};
}

std::vector<Command> Commands(int rooms) {
  const Bytes archive = test::ArchiveOf(rooms);
  return {
      Clean({"-a", "room"}, archive, "OK, 'room.txt' added as room " + std::to_string(rooms + 1)),
      Clean({"-d", "35"}, archive, "OK, room 35 deleted")};
}

// Whole or nothing: the old archive and the error report, or the new one
// and the confirmation.
void ExpectWholeOrNothing(const test::TempDir& dir, const test::ProgramResult& r,
                          const Command& c) {
  EXPECT_FALSE(dir.Exists("rooms.tmp"));
  const Bytes now = dir.Read("rooms.dat");
  if (r.exitStatus == 0) {
    EXPECT_EQ(now, c.after) << "the run went through, but the archive is not the new one";
    EXPECT_NE(r.out.find(c.doneLine), std::string::npos) << r.out;
    return;
  }
  EXPECT_EQ(r.exitStatus, 101) << r.err;
  EXPECT_NE(r.err.find("Runtime error 101: disk write error, "), std::string::npos) << r.err;
  EXPECT_EQ(now, c.before) << "the run failed, but the archive changed";
}

bool Works(const std::string& program, const std::vector<std::string>& args) {
  test::TempDir dir;
  return test::RunProgram(program, args, dir.path()).exitStatus == 0;
}

// The calls that can fail while the lock is taken and the new archive is
// made and put in place.
constexpr char kCalls[] =
    "openat,flock,unlink,unlinkat,write,pwrite64,writev,fchown,fchmod,fsync,"
    "fdatasync,close,rename,renameat,renameat2";

// strace, watching only the calls on the new archive and its directory.
std::vector<std::string> Strace(const test::TempDir& dir, const std::string& log,
                                std::vector<std::string> options) {
  for (const std::string& path : {std::string("rooms.tmp"), (dir / "rooms.tmp").string(),
                                  std::string("."), dir.path().string()}) {
    options.insert(options.begin(), {"-P", path});
  }
  return test::Strace(log, options);
}

// How often each call of kCalls was made, from strace's log.
std::map<std::string, int> CallsIn(const std::string& log) {
  std::map<std::string, int> calls;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string pid, call;
    words >> pid >> call;
    const size_t paren = call.find('(');
    if (paren != std::string::npos) ++calls[call.substr(0, paren)];
  }
  return calls;
}

TEST(FaultInjection, EveryCallOnTheNewArchiveFailingInTurn) {
  if (!Works("strace", {"-o", "/dev/null", "true"})) GTEST_SKIP() << "strace cannot trace here";
  for (const Command& c : Commands(40)) {
    test::TempDir dir;
    const std::string log = (dir / "strace.log").string();
    Prepare(dir, c.before);
    ASSERT_EQ(test::Qroomkit(dir, c.args, Strace(dir, log, {"-e", std::string("trace=") + kCalls}))
                  .exitStatus,
              0);
    const std::map<std::string, int> calls = CallsIn(log);
    // The rewrite must have been seen, or the loop below proves nothing.
    for (const char* needed : {"openat", "flock", "unlink", "write", "fsync", "close", "rename"}) {
      ASSERT_GT(calls.count(needed), 0u) << c.args[0] << " made no " << needed;
    }

    int failures = 0;
    for (const auto& [call, times] : calls) {
      for (int when = 1; when <= times; ++when) {
        SCOPED_TRACE(c.args[0] + " with " + call + " number " + std::to_string(when) + " failing");
        Prepare(dir, c.before);
        const test::ProgramResult r =
            test::Qroomkit(dir, c.args,
                           Strace(dir, "/dev/null",
                                  {"-e", "trace=" + call, "-e",
                                   "inject=" + call + ":error=EIO:when=" + std::to_string(when)}));
        ExpectWholeOrNothing(dir, r, c);
        if (r.exitStatus != 0) ++failures;
      }
    }
    // Every call up to the rename is the command's to check.
    EXPECT_GE(failures, calls.at("write") + calls.at("rename") + 2) << c.args[0];
  }
}

// A mount namespace of its own; root needs no user namespace for it.
std::vector<std::string> Unshare(std::vector<std::string> command) {
  command.insert(command.begin(), {"unshare", geteuid() == 0 ? "-m" : "-rm"});
  return command;
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The command on a small file system of its own, holding the archive and
// the room file with just `free` bytes left over. The archive it leaves is
// copied out to after.dat, the file names to listing.
test::ProgramResult OnASmallDisk(const test::TempDir& dir, const Command& c, size_t free) {
  Prepare(dir, c.before);
  const size_t page = 4096;
  const auto pages = [&](size_t bytes) { return (bytes + page - 1) / page * page; };
  const size_t size = pages(c.before.size()) + pages(dir.Read("room.txt").size()) + free;
  const std::string script = "mkdir -p disk && mount -t tmpfs -o size=" + std::to_string(size) +
                             " tmpfs disk && cp rooms.dat room.txt disk/ && cd disk || exit 125\n"
                             "\"$0\" \"$@\" >../out 2>../err; status=$?\n"
                             "cp rooms.dat ../after.dat; ls -a >../listing; exit $status\n";
  test::ProgramResult r = test::Qroomkit(dir, c.args, Unshare({"sh", "-c", script}));
  r.out = Text(dir.Read("out"));
  r.err = Text(dir.Read("err"));
  return r;
}

TEST(FaultInjection, AFullDiskLeavesTheArchiveWholeOrAsItWas) {
  if (!Works("unshare", Unshare({"sh", "-c", "mkdir d && mount -t tmpfs -o size=4096 tmpfs d"}))) {
    GTEST_SKIP() << "no file system can be mounted here";
  }
  for (const Command& c : Commands(254)) {
    bool sawFull = false, sawDone = false;
    for (size_t free = 0; !sawDone; free += 4096) {
      SCOPED_TRACE(c.args[0] + " with " + std::to_string(free) + " bytes free");
      ASSERT_LT(free, c.after.size() + 8192) << "it never went through";
      test::TempDir dir;
      const test::ProgramResult r = OnASmallDisk(dir, c, free);
      ASSERT_NE(r.exitStatus, 125) << "the small disk could not be made";
      EXPECT_EQ(Text(dir.Read("listing")), ".\n..\nroom.txt\nrooms.dat\n");  // no rooms.tmp
      const Bytes now = dir.Read("after.dat");
      if (r.exitStatus == 0) {
        EXPECT_EQ(now, c.after);
        sawDone = true;
      } else {
        EXPECT_EQ(r.exitStatus, 101);
        EXPECT_NE(r.err.find("Runtime error 101: disk write error, rooms.tmp: "), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
        EXPECT_EQ(now, c.before);
        sawFull = true;
      }
    }
    EXPECT_TRUE(sawFull) << c.args[0];
  }
}

TEST(FaultInjection, AFileSizeLimitIsADiskWriteError) {
  for (const Command& c : Commands(254)) {
    const size_t whole = c.after.size();
    // The console lines go to files too, and must fit.
    for (const size_t limit : {size_t{300}, size_t{4096}, whole / 2, whole - 1, whole}) {
      SCOPED_TRACE(c.args[0] + " with a limit of " + std::to_string(limit) + " bytes");
      test::TempDir dir;
      Prepare(dir, c.before);
      const test::ProgramResult r =
          test::Qroomkit(dir, c.args, {"prlimit", "--fsize=" + std::to_string(limit)});
      ExpectWholeOrNothing(dir, r, c);
      EXPECT_EQ(r.exitStatus == 0, limit >= whole);
      if (r.exitStatus != 0) {
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
      }
    }
  }
}

// qroomtool extract N OUT may be pointed at the designer's own room file:
// a failed write must leave it as it was.
TEST(FaultInjection, AnExtractThatFailsKeepsTheFileItWouldReplace) {
  test::TempDir dir;
  dir.Write("rooms.dat", test::ArchiveOf(3));
  const std::string mine = test::RoomText("My own room, not yet added");
  dir.Write("room.txt", mine);
  const test::ProgramResult r =
      test::Run(dir, "qroomtool", {"extract", "2", "room.txt"}, {"prlimit", "--fsize=1000"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.err.find("qroomtool extract: room.txt: "), std::string::npos) << r.err;
  EXPECT_EQ(Text(dir.Read("room.txt")), mine);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);  // nothing half-written beside it
}

// The file written beside the target is a name of its own: one of the
// designer's that happens to be called OUT.part is never emptied or taken,
// whether the write succeeds or fails.
TEST(FaultInjection, AFileNamedAsTheOneWrittenBesideIsLeftAlone) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing write" : "write");
    test::TempDir dir;
    dir.Write("rooms.dat", test::ArchiveOf(3));
    dir.Write("room.txt.part", "the designer's own");
    std::vector<std::string> limit;
    if (fails) limit = {"prlimit", "--fsize=1000"};
    const test::ProgramResult r = test::Run(dir, "qroomtool", {"extract", "2", "room.txt"}, limit);
    EXPECT_EQ(r.exitStatus, fails ? 1 : 0) << r.err;
    EXPECT_EQ(Text(dir.Read("room.txt.part")), "the designer's own");
    EXPECT_EQ(dir.Exists("room.txt"), !fails);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              fails ? 2 : 3);  // nothing of ours left beside them
  }
}

}  // namespace
}  // namespace qrk
