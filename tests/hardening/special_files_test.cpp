// A room file that is not a regular file, named directly or through a link,
// is refused at once by every program that reads room files: a FIFO with
// no writer would block the open, /dev/zero would never end. Each run has a
// time limit, so that a hang fails the test instead of stalling it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/app_fixture.h"

namespace qrk {
namespace {

void MakeSocket(const std::filesystem::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

TEST(SpecialFiles, ARoomFileThatIsNotAFileIsRefusedAtOnce) {
  struct Kind {
    const char* what;
    void (*make)(const test::TempDir& dir);  // makes f.txt
  };
  const Kind kinds[] = {
      {"a FIFO without a writer",
       [](const test::TempDir& dir) { ASSERT_EQ(mkfifo((dir / "f.txt").c_str(), 0600), 0); }},
      {"a link to a FIFO",
       [](const test::TempDir& dir) {
         ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
         std::filesystem::create_symlink("fifo", dir / "f.txt");
       }},
      {"a link to /dev/zero",
       [](const test::TempDir& dir) {
         std::filesystem::create_symlink("/dev/zero", dir / "f.txt");
       }},
      {"a socket", [](const test::TempDir& dir) { MakeSocket(dir / "f.txt"); }},
      {"a directory",
       [](const test::TempDir& dir) { std::filesystem::create_directory(dir / "f.txt"); }},
  };
  struct Run {
    std::string program;
    std::vector<std::string> args;
    int exitStatus;
    std::string out;
    std::string err;
  };
  // qroomkit answers as the original answered for a directory.
  const std::string notFound = "\nQuorbix room editor\nf.txt not found\n\n";
  const Run runs[] = {
      {"qroomkit", {"-a", "f.txt"}, 0, notFound, ""},
      {"qroomkit", {"-t", "f.txt"}, 0, notFound, ""},
      {"qroomtool", {"check", "f.txt"}, 2, "f.txt: not a regular file\n", ""},
      {"qroomtool", {"play", "f.txt"}, 2, "", "qroomtool play: f.txt: not a regular file\n"},
  };
  for (const Kind& kind : kinds) {
    test::TempDir dir;
    dir.Write("rooms.dat", test::ArchiveOf(33));
    kind.make(dir);
    for (const Run& run : runs) {
      SCOPED_TRACE(run.program + " " + run.args[0] + " on " + kind.what);
      const test::ProgramResult r =
          test::Run(dir, run.program, run.args, {"timeout", "-s", "KILL", "10"});
      EXPECT_EQ(r.exitStatus, run.exitStatus) << (r.exitStatus == 137 ? "it hung" : r.err);
      EXPECT_EQ(r.out, run.out);
      EXPECT_EQ(r.err, run.err);
    }
    EXPECT_EQ(dir.Read("rooms.dat"), test::ArchiveOf(33));
  }
}

}  // namespace
}  // namespace qrk
