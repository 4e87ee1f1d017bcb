// The archive commands on real files, through the built program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/app/app_fixture.h"

namespace qrk {
namespace {

using test::ArchiveOf;
using test::BlockOf;
using test::Bytes;
using test::Qroomkit;
using test::RoomText;

// The full output a command is expected to give: the blank line and title it opens with, then
// tail.
std::vector<std::string> Lines(std::initializer_list<std::string> tail) {
  std::vector<std::string> lines{"", "Quorbix room editor"};
  lines.insert(lines.end(), tail);
  return lines;
}

// The archive of `rooms` rooms without room n.
Bytes ArchiveWithout(int rooms, int n) {
  // The count is stored XORed with kRoomCountMask, so the reduced number has to be masked again.
  Bytes archive{static_cast<uint8_t>((rooms - 1) ^ kRoomCountMask)};
  for (int i = 1; i <= rooms; ++i) {
    // The rooms left keep their names: without room 34, block 34 is "Room 35", so removing the
    // wrong block shows in the bytes.
    if (i == n) continue;
    const Bytes block = BlockOf(RoomText("Room " + std::to_string(i)));
    archive.insert(archive.end(), block.begin(), block.end());
  }
  return archive;
}

TEST(Archive, AddsRoomsByteForByte) {
  test::TempDir dir;
  ASSERT_EQ(test::Run(dir, "qroomtool", {"init"}).exitStatus, 0);
  for (int i = 1; i <= 3; ++i) {
    const std::string file = "room" + std::to_string(i) + ".txt";
    dir.Write(file, RoomText("Room " + std::to_string(i)));
    EXPECT_EQ(Qroomkit(dir, {"-a", file}).OutLines(),
              Lines({"", "OK, '" + file + "' added as room " + std::to_string(i), ""}));
  }
  // Comparing the whole file checks the masked count, the block order and that nothing trails the
  // last block.
  EXPECT_EQ(dir.Read("rooms.dat"), ArchiveOf(3));
  EXPECT_FALSE(dir.Exists("rooms.tmp"));
}

TEST(Archive, AFullArchiveTakesNoMore) {
  test::TempDir dir;
  dir.Write("room.txt", RoomText("Room 255"));
  // One short of the limit: the first add reaches 255, the largest count one byte holds, and the
  // second has to be turned away.
  dir.Write("rooms.dat", ArchiveOf(254));
  EXPECT_EQ(Qroomkit(dir, {"-a", "room"}).OutLines(),
            Lines({"", "OK, 'room.txt' added as room 255", ""}));
  const Bytes full = dir.Read("rooms.dat");
  EXPECT_EQ(full, ArchiveOf(255));
  const test::ProgramResult r = Qroomkit(dir, {"-a", "room"});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.OutLines(), Lines({"", "Sorry, roomfile is full (255 rooms)", ""}));
  EXPECT_EQ(dir.Read("rooms.dat"), full);
  EXPECT_FALSE(dir.Exists("rooms.tmp"));
}

TEST(Archive, ACountThatDisagreesWithTheBlocksIsRefused) {
  // With 40 blocks but a count of 35, the added room would be announced as
  // room 36 and the game would show the old block 36 under that number.
  test::TempDir dir;
  Bytes archive = ArchiveOf(40);
  archive[0] = 35 ^ kRoomCountMask;
  dir.Write("rooms.dat", archive);
  dir.Write("room.txt", RoomText("Room 41"));
  // Both commands share the directory, as a refusal leaves the archive unchanged. Room 35 exists
  // by the count and by the blocks, so -d 35 can only fail over the mismatch.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-a", "room"}, std::vector<std::string>{"-d", "35"}}) {
    const test::ProgramResult r = Qroomkit(dir, args);
    EXPECT_EQ(r.exitStatus, 100);
    EXPECT_EQ(r.err,
              "Runtime error 100: disk read error, rooms.dat: the count byte says 35 rooms, the "
              "file holds 40\n");
    EXPECT_EQ(dir.Read("rooms.dat"), archive);
    EXPECT_FALSE(dir.Exists("rooms.tmp"));
  }
}

TEST(Archive, DeletesAndMovesTheLaterRoomsDown) {
  test::TempDir dir;
  dir.Write("rooms.dat", ArchiveOf(34));
  EXPECT_EQ(Qroomkit(dir, {"-d", "34"}).OutLines(), Lines({"", "OK, room 34 deleted", ""}));
  EXPECT_EQ(dir.Read("rooms.dat"), ArchiveOf(33));

  dir.Write("rooms.dat", ArchiveOf(40));
  dir.Write("rooms.tmp", "stale copy of an earlier failure");
  // $22 is hexadecimal: 2 * 16 + 2 = 34. The message repeats the number as typed, and the stale
  // rooms.tmp must not get in the way.
  EXPECT_EQ(Qroomkit(dir, {"-d", "$22"}).OutLines(), Lines({"", "OK, room $22 deleted", ""}));
  EXPECT_EQ(dir.Read("rooms.dat"), ArchiveWithout(40, 34));
  EXPECT_FALSE(dir.Exists("rooms.tmp"));
}

TEST(Archive, KeepsPermissionsAndLinks) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "store");
  dir.Write("store/rooms.dat", ArchiveOf(40));
  // 0640 differs from the 0644 a new file usually gets under a umask of 022, so a mode not carried
  // over shows up.
  chmod((dir / "store/rooms.dat").c_str(), 0640);
  std::filesystem::create_symlink("store/rooms.dat", dir / "rooms.dat");
  dir.Write("room.txt", RoomText("Room 41"));
  // Add, delete, add takes 40 rooms to 41, 40 and 41 again; the later commands work on a file
  // already rewritten.
  EXPECT_EQ(Qroomkit(dir, {"-a", "room"}).exitStatus, 0);
  EXPECT_EQ(Qroomkit(dir, {"-d", "41"}).exitStatus, 0);
  EXPECT_EQ(Qroomkit(dir, {"-a", "room"}).exitStatus, 0);
  // A rename onto the link's own name would have put a plain file here and left store/rooms.dat as
  // it was.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "rooms.dat"));
  EXPECT_EQ(dir.Read("store/rooms.dat"), ArchiveOf(41));
  struct stat st {};
  ASSERT_EQ(stat((dir / "store/rooms.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(dir.Exists("store/rooms.tmp"));
  EXPECT_FALSE(dir.Exists("rooms.tmp"));
}

TEST(Archive, AReadOnlyArchiveIsRefused) {
  test::TempDir dir;
  dir.Write("rooms.dat", ArchiveOf(40));
  dir.Write("room.txt", RoomText("Room 41"));
  chmod((dir / "rooms.dat").c_str(), 0444);
  // Root may write to any file: run as nobody in a directory open to all.
  std::vector<std::string> asUser;
  if (geteuid() == 0) {
    chmod(dir.path().c_str(), 0777);
    asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-a", "room"}, std::vector<std::string>{"-d", "40"}}) {
    // Renaming over a file asks for write permission on its directory, not on the file, so the
    // refusal has to come from the mode of rooms.dat itself.
    const test::ProgramResult r = Qroomkit(dir, args, asUser);
    EXPECT_EQ(r.exitStatus, 5) << args[0] << r.err;
    EXPECT_NE(r.err.find("Runtime error 5: access denied, rooms.dat"), std::string::npos) << r.err;
  }
  EXPECT_EQ(dir.Read("rooms.dat"), ArchiveOf(40));
  EXPECT_FALSE(dir.Exists("rooms.tmp"));
}

TEST(Archive, DamagedArchivesStopTheCommandAndChangeNothing) {
  Bytes big = ArchiveOf(40);
  // The block of room 35 claims 800 stored bytes, and has them.
  const size_t block35 = ScanArchive(big).blocks[34].offset;
  // The stored size is two bytes, low byte first, at offset 4 of the block; the stored bytes
  // follow at offset 10. For 800, which is 3 * 256 + 32, the two bytes become 32 and 3.
  const size_t stored35 = big[block35 + 4] | big[block35 + 5] << 8;
  big[block35 + 4] = 800 & 0xFF;
  big[block35 + 5] = 800 >> 8;
  // Zeros fill the block up to its claimed size, so room 36 still starts where that size says.
  // This needs stored35 to be at most 800, as the difference is unsigned.
  big.insert(big.begin() + static_cast<std::ptrdiff_t>(block35 + 10 + stored35), 800 - stored35, 0);
  Bytes cut = ArchiveOf(40);
  cut.resize(cut.size() - 5);
  Bytes fewer = ArchiveOf(39);
  // The reverse of a count that is too low: 39 blocks under a count of 40.
  fewer[0] = 40 ^ kRoomCountMask;
  struct Case {
    const char* what;
    Bytes archive;
    std::vector<std::string> args;
  };
  // Deleting room 40 meets the large block before the room, deleting room 34 meets it among those
  // to be moved down: damage on either side of the room has to stop the command.
  const Case cases[] = {
      {"a block too large for the copy area", big, {"-d", "40"}},
      {"a block too large, after the room", big, {"-d", "34"}},
      {"a cut-off last block", cut, {"-d", "34"}},
      {"fewer blocks than the count", fewer, {"-d", "40"}},
      {"an empty archive (-a)", Bytes{}, {"-a", "room"}},
      {"an empty archive (-d)", Bytes{}, {"-d", "40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    dir.Write("rooms.dat", c.archive);
    dir.Write("room.txt", RoomText("Room 41"));
    const test::ProgramResult r = Qroomkit(dir, c.args);
    EXPECT_EQ(r.exitStatus, 100);
    EXPECT_NE(r.err.find("Runtime error 100: disk read error, rooms.dat"), std::string::npos)
        << r.err;
    EXPECT_EQ(dir.Read("rooms.dat"), c.archive);
    EXPECT_FALSE(dir.Exists("rooms.tmp"));
  }
}

// A trial run, since strace may be missing or tracing forbidden, as in some containers; strace
// passes on the exit status of true.
bool StraceWorks() {
  test::TempDir dir;
  return test::RunProgram("strace", {"-o", "/dev/null", "true"}, dir.path()).exitStatus == 0;
}

TEST(Archive, AFailureHalfWayLeavesTheArchiveAsItWas) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  struct Fault {
    const char* what;
    std::vector<std::string> inject;  // strace options
  };
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"-a", "room"}, std::vector<std::string>{"-d", "35"}}) {
    test::TempDir dir;
    const std::string temp = (dir / "rooms.tmp").string();
    // -P limits the injected write errors to rooms.tmp, so the error message itself still gets
    // out. when=2 lets the first write succeed, which leaves a partly written copy to remove. The
    // flush and rename faults name several variants of the call, as the C library may use one or
    // another.
    const Fault faults[] = {
        {"the first write", {"-P", temp, "-e", "inject=write:error=ENOSPC"}},
        {"the second write", {"-P", temp, "-e", "inject=write:error=EIO:when=2"}},
        {"the flush", {"-e", "inject=fsync,fdatasync:error=EIO"}},
        {"the rename", {"-e", "inject=rename,renameat,renameat2:error=EIO"}},
    };
    for (const Fault& f : faults) {
      SCOPED_TRACE(command[0] + std::string(" with a failure of ") + f.what);
      dir.Write("rooms.dat", ArchiveOf(40));
      dir.Write("room.txt", RoomText("Room 41"));
      // -f follows child processes and threads too; -o keeps the trace out of the error output,
      // which is checked below.
      std::vector<std::string> wrapper{"strace", "-f", "-o", "/dev/null"};
      wrapper.insert(wrapper.end(), f.inject.begin(), f.inject.end());
      wrapper.push_back("--");
      const test::ProgramResult r = Qroomkit(dir, command, wrapper);
      EXPECT_EQ(r.exitStatus, 101);
      EXPECT_NE(r.err.find("Runtime error 101: disk write error, "), std::string::npos) << r.err;
      EXPECT_EQ(dir.Read("rooms.dat"), ArchiveOf(40));
      EXPECT_FALSE(dir.Exists("rooms.tmp"));
    }
  }
}

}  // namespace
}  // namespace qrk
