// A room file that is not a regular file, named directly or through a link,
// is refused at once by every program that reads room files: a FIFO with
// no writer would block the open, /dev/zero would never end. Each run has a
// time limit, so that a hang fails the test instead of stalling it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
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

std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A script is read as a room file is, but for pipes: a FIFO (as
// `--script <(...)` gives) is read to its end, while /dev/zero, a
// directory, a socket or a file beyond the largest script is refused at
// once with exit status 2, for play and edit alike.
TEST(SpecialFiles, AScriptIsAFileOrAPipe) {
  test::TempDir dir;
  std::filesystem::copy_file(test::PlayProgram("rooms/01-first-drop.txt"), dir / "room.txt");
  std::filesystem::copy_file(test::PlayProgram("sprites.csp"), dir / "sprites.csp");
  const std::string script =
      Text(test::ReadFileBytes(test::PlayProgram("rooms/01-first-drop.solution")));
  dir.Write("regular.script", script);
  std::filesystem::create_directory(dir / "folder");
  MakeSocket(dir / "socket");
  { std::ofstream large(dir / "large.script"); }
  std::filesystem::resize_file(dir / "large.script", (std::uintmax_t{64} << 20) + 1);
  const std::vector<std::string> wrapper = {"timeout", "-s", "KILL", "20"};
  for (const std::string command : {"play", "edit"}) {
    SCOPED_TRACE(command);
    const auto run = [&](const std::string& name) {
      return test::Run(dir, "qroomtool", {command, "room.txt", "--script", name}, wrapper);
    };
    const test::ProgramResult regular = run("regular.script");
    ASSERT_LT(regular.exitStatus, 2) << regular.err;

    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::thread writer([&] {
      std::ofstream fifo(dir / "fifo");
      fifo << script;
    });
    const test::ProgramResult piped = run("fifo");
    writer.join();
    std::filesystem::remove(dir / "fifo");
    EXPECT_EQ(piped.exitStatus, regular.exitStatus) << piped.err;
    EXPECT_EQ(piped.out, regular.out);

    for (const char* name : {"/dev/zero", "folder", "socket"}) {
      const test::ProgramResult r = run(name);
      EXPECT_EQ(r.exitStatus, 2) << name << (r.exitStatus == 137 ? ": it hung" : "");
      EXPECT_EQ(r.err, "qroomtool " + command + ": cannot read the script " + name +
                           ": not a regular file\n");
    }
    const test::ProgramResult large = run("large.script");
    EXPECT_EQ(large.exitStatus, 2);
    EXPECT_EQ(large.err,
              "qroomtool " + command +
                  ": cannot read the script large.script: read: more than 67108864 bytes\n");
  }
}

// Everything written into a FIFO until its writer closes it, or what came
// within ten seconds: a reader that is never reached does not hang the test.
std::future<std::string> ReadFifo(const std::filesystem::path& fifo) {
  const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  EXPECT_GE(fd, 0);
  return std::async(std::launch::async, [fd] {
    std::string got;
    pollfd p{fd, POLLIN, 0};
    char buffer[4096];
    while (poll(&p, 1, 10000) > 0) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return got;
  });
}

// Every kind of output of qroomtool onto a name that is not a regular
// file: a device or a FIFO is written into and stays what it is (a device
// node of the test's own where the test may make one), a directory or a
// socket is refused with exit status 2 and left alone, a link to a file
// stays a link to it, and /dev/stdout prints.
TEST(SpecialFiles, AnOutputOntoWhatIsNotAFileIsWrittenIntoOrRefused) {
  struct Output {
    const char* what;
    std::vector<std::string> args;  // OUT for the output's name
  };
  const Output outputs[] = {
      {"extract", {"extract", "2", "OUT"}},
      {"render", {"render", "room.txt", "OUT", "--seed", "1"}},
      {"play --state", {"play", "room.txt", "--seed", "1", "--max-frames", "9", "--state", "OUT"}},
      {"play --png", {"play", "room.txt", "--seed", "1", "--max-frames", "9", "--png", "OUT"}},
      {"play --record",
       {"play", "room.txt", "--seed", "1", "--max-frames", "9", "--record", "OUT"}},
      {"solve --out", {"solve", "room.txt", "--out", "OUT"}},
  };
  const auto run = [](const test::TempDir& dir, const Output& output, const std::string& name) {
    std::vector<std::string> args = output.args;
    for (std::string& a : args) {
      if (a == "OUT") a = name;
    }
    return test::Run(dir, "qroomtool", args, {"timeout", "-s", "KILL", "20"});
  };
  for (const Output& output : outputs) {
    SCOPED_TRACE(output.what);
    test::TempDir dir;
    dir.Write("rooms.dat", test::ArchiveOf(3));
    std::filesystem::copy_file(test::PlayProgram("rooms/01-first-drop.txt"), dir / "room.txt");
    std::filesystem::copy_file(test::PlayProgram("sprites.csp"), dir / "sprites.csp");
    const test::ProgramResult regular = run(dir, output, "regular");
    ASSERT_TRUE(regular.exitStatus == 0 || regular.exitStatus == 1) << regular.err;
    const std::string expected = Text(dir.Read("regular"));
    ASSERT_FALSE(expected.empty());

    // Written into.
    if (mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
      const test::ProgramResult r = run(dir, output, "null");
      EXPECT_EQ(r.exitStatus, regular.exitStatus) << r.err;
      struct stat st {};
      ASSERT_EQ(lstat((dir / "null").c_str(), &st), 0);
      EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still one";
    }
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::future<std::string> read = ReadFifo(dir / "fifo");
    const test::ProgramResult piped = run(dir, output, "fifo");
    EXPECT_EQ(piped.exitStatus, regular.exitStatus) << piped.err;
    EXPECT_EQ(read.get(), expected);
    struct stat st {};
    ASSERT_EQ(lstat((dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is still one";
    const test::ProgramResult printed = run(dir, output, "/dev/stdout");
    EXPECT_EQ(printed.exitStatus, regular.exitStatus) << printed.err;
    // Before or after what the command says (solve says how long it took).
    EXPECT_NE(printed.out.find(expected), std::string::npos) << printed.out;
    EXPECT_LT(printed.out.size(), expected.size() + regular.out.size() + 10) << printed.out;

    // A link to a file.
    std::filesystem::create_directory(dir / "there");
    dir.Write("there/file", "old");
    std::filesystem::create_symlink("there/file", dir / "link");
    const test::ProgramResult linked = run(dir, output, "link");
    EXPECT_EQ(linked.exitStatus, regular.exitStatus) << linked.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(Text(dir.Read("there/file")), expected);

    // Refused.
    std::filesystem::create_directory(dir / "folder");
    MakeSocket(dir / "socket");
    for (const char* name : {"folder", "socket"}) {
      const test::ProgramResult r = run(dir, output, name);
      EXPECT_EQ(r.exitStatus, 2) << name;
      EXPECT_NE(
          r.err.find(std::string(name) + ": " +
                     (name == std::string("folder") ? "is a directory" : "not a regular file")),
          std::string::npos)
          << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    EXPECT_TRUE(std::filesystem::is_socket(dir / "socket"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}),
              (std::filesystem::exists(dir / "null") ? 10 : 9))
        << "nothing left beside them";
  }
}

}  // namespace
}  // namespace qrk
