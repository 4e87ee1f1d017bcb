// The writer of every file for the user (WriteFileBeside): the names it
// writes beside its target, what it leaves there, and what it does with a
// link.
#include "platform/dos_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

std::string Text(const test::TempDir& dir, std::string_view name) {
  const std::vector<uint8_t> bytes = dir.Read(name);
  return {bytes.begin(), bytes.end()};
}

std::string OursBeside(std::string_view target) {
  return std::string(target) + "." + std::to_string(getpid()) + ".part";
}

// Each save killed midway leaves its file beside the target. None of them
// may stop the next save, and what writers that are gone left is removed;
// a file of a writer still at work (holding its lock) is not, nor the
// designer's files of other names (a name without a process id is never
// one of ours).
TEST(WriteFileBeside, NoLeftoverStopsASaveAndTheLeftoversOfWritersGoneAreRemoved) {
  test::TempDir dir;
  const fs::path target = dir / "room.txt";
  dir.Write("room.txt", "old");
  std::vector<std::string> kept = {"room.txt"};
  for (int n = 0; n < 100; ++n) {
    // Beyond the largest process id the system gives: gone.
    dir.Write("room.txt." + std::to_string(4194304 + n) + ".part", "killed midway");
    const std::string designers = "room.txt.part" + (n == 0 ? "" : std::to_string(n));
    dir.Write(designers, "the designer's own");
    kept.push_back(designers);
  }
  // One of a process that had this one's id, and one that is still writing.
  dir.Write(fs::path(OursBeside(target.string())).filename().string(), "killed midway");
  const std::string working = "room.txt.1.part";
  dir.Write(working, "being written");
  kept.push_back(working);
  const int held = open((dir / working).c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileBeside(target.string(), "new", false).ok());
  EXPECT_EQ(Text(dir, "room.txt"), "new");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(dir.Names(), kept);
  close(held);
}

// A link planted at the name the writer takes is neither followed nor
// replaced: the writer takes another name, and the file the link names is
// untouched.
TEST(WriteFileBeside, ALinkAtTheNameBesideIsNotFollowed) {
  test::TempDir dir;
  dir.Write("victim", "not to be touched");
  const std::string target = (dir / "out.txt").string();
  fs::create_symlink(dir / "victim", OursBeside(target));
  ASSERT_TRUE(WriteFileBeside(target, "written", false).ok());
  EXPECT_EQ(Text(dir, "victim"), "not to be touched");
  EXPECT_EQ(Text(dir, "out.txt"), "written");
  EXPECT_FALSE(fs::is_symlink(dir / "out.txt"));
  EXPECT_TRUE(fs::is_symlink(OursBeside(target)));
}

// A link to a file, or to a name with no file yet, stays a link: the file
// it names is written, beside that file.
TEST(WriteFileBeside, ALinkStaysALink) {
  test::TempDir dir;
  fs::create_directory(dir / "elsewhere");
  dir.Write("elsewhere/room.txt", "old");
  fs::create_symlink("elsewhere/room.txt", dir / "link.txt");
  fs::create_symlink("link.txt", dir / "link-to-link.txt");
  fs::create_symlink("elsewhere/new.txt", dir / "dangling.txt");
  for (const char* link : {"link.txt", "link-to-link.txt", "dangling.txt"}) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(WriteFileBeside((dir / link).string(), link, false).ok());
    EXPECT_TRUE(fs::is_symlink(dir / link));
    EXPECT_EQ(Text(dir, link), link);
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling.txt", "elsewhere", "link-to-link.txt",
                                                   "link.txt"}));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "elsewhere"), {}), 2)
      << "nothing left beside room.txt and new.txt";
  fs::create_symlink("loop.txt", dir / "loop.txt");
  EXPECT_FALSE(WriteFileBeside((dir / "loop.txt").string(), "x", false).ok());
}

// Compared right before the rename: a file that is no longer what the
// writer expected is left as it is, and so is one that has appeared.
TEST(WriteFileBeside, ReplacesOnlyWhatItExpects) {
  test::TempDir dir;
  const std::string target = (dir / "room.txt").string();
  const ExpectedFile none{false, {}};
  ASSERT_TRUE(WriteFileBeside(target, "first", false, &none).ok());
  EXPECT_TRUE(IsChangedMeanwhile(WriteFileBeside(target, "second", false, &none)));
  const ExpectedFile other{true, "other"};
  EXPECT_TRUE(IsChangedMeanwhile(WriteFileBeside(target, "second", false, &other)));
  EXPECT_EQ(Text(dir, "room.txt"), "first");
  const ExpectedFile first{true, "first"};
  EXPECT_TRUE(WriteFileBeside(target, "second", false, &first).ok());
  EXPECT_EQ(Text(dir, "room.txt"), "second");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"room.txt"});
}

}  // namespace
}  // namespace qrk
