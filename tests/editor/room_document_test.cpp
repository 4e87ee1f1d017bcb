#include "editor/room_document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/dos_file.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& p) { return test::ReadText(p); }

TEST(RoomDocument, SavesBesideTheFileAndRenamesItIntoPlace) {
  test::TempDir dir;
  dir.Write("room.txt", "old");
  dir.Write("room.txt.part", "the designer's own");
  ::chmod((dir / "room.txt").c_str(), 0640);
  RoomDocument doc;
  std::string error;
  ASSERT_EQ(OpenRoomDocument(dir / "room.txt", doc, error), OpenResult::kOpened);
  EXPECT_EQ(doc.onDisk, "old");
  ASSERT_EQ(SaveRoomDocument(doc, "new", false, error), SaveResult::kSaved) << error;
  EXPECT_EQ(Content(dir / "room.txt"), "new");
  EXPECT_EQ(Content(dir / "room.txt.part"), "the designer's own");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"room.txt", "room.txt.part"}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "room.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(SaveRoomDocument(doc, "newer", false, error), SaveResult::kSaved)
      << "what was saved is what is on disk now";
}

// A save by another program after the editor compared the file, while its
// own is written and flushed beside (here while the test holds the lock of
// the directory, which the editor's rename waits for), is not overwritten
// either: the editor asks, and Y overwrites.
TEST(RoomDocument, ASaveMadeWhileTheEditorSavesIsAskedAbout) {
  test::TempDir dir;
  dir.Write("room.txt", "old");
  RoomDocument doc;
  std::string error;
  ASSERT_EQ(OpenRoomDocument(dir / "room.txt", doc, error), OpenResult::kOpened);
  DirectoryLock lock;
  ASSERT_TRUE(lock.Lock(dir.path().string(), std::chrono::seconds(1), [] {}).ok());
  SaveResult result = SaveResult::kSaved;
  std::thread save([&] { result = SaveRoomDocument(doc, "mine", false, error); });
  const fs::path beside = dir / ("room.txt." + std::to_string(getpid()) + ".part");
  for (int waited = 0; waited < 5000 && Content(beside) != "mine"; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  dir.Write("room.txt", "someone else's");
  lock.Unlock();
  save.join();
  EXPECT_EQ(result, SaveResult::kChangedOnDisk);
  EXPECT_EQ(Content(dir / "room.txt"), "someone else's");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"room.txt"});
  EXPECT_EQ(SaveRoomDocument(doc, "mine", true, error), SaveResult::kSaved);
  EXPECT_EQ(Content(dir / "room.txt"), "mine");
}

TEST(RoomDocument, AFileChangedOnDiskIsNotOverwrittenUnlessAsked) {
  test::TempDir dir;
  dir.Write("room.txt", "old");
  RoomDocument doc;
  std::string error;
  ASSERT_EQ(OpenRoomDocument(dir / "room.txt", doc, error), OpenResult::kOpened);
  dir.Write("room.txt", "someone else's");
  EXPECT_EQ(SaveRoomDocument(doc, "mine", false, error), SaveResult::kChangedOnDisk);
  EXPECT_EQ(Content(dir / "room.txt"), "someone else's");
  fs::remove(dir / "room.txt");
  EXPECT_EQ(SaveRoomDocument(doc, "mine", false, error), SaveResult::kChangedOnDisk)
      << "gone counts as changed";
  EXPECT_EQ(SaveRoomDocument(doc, "mine", true, error), SaveResult::kSaved);
  EXPECT_EQ(Content(dir / "room.txt"), "mine");

  // A missing file still gives a usable document. Here the change to be noticed is that a file now
  // exists at all.
  RoomDocument fresh;
  ASSERT_EQ(OpenRoomDocument(dir / "new.txt", fresh, error), OpenResult::kMissing);
  dir.Write("new.txt", "appeared");
  EXPECT_EQ(SaveRoomDocument(fresh, "mine", false, error), SaveResult::kChangedOnDisk);
  EXPECT_EQ(Content(dir / "new.txt"), "appeared");
}

TEST(RoomDocument, ALinkStaysALink) {
  test::TempDir dir;
  dir.Write("real.txt", "old");
  fs::create_symlink("real.txt", dir / "link.txt");
  RoomDocument doc;
  std::string error;
  ASSERT_EQ(OpenRoomDocument(dir / "link.txt", doc, error), OpenResult::kOpened);
  // Renaming a new file onto the link's own path would replace the link, so the save has to work
  // on the file it points to.
  ASSERT_EQ(SaveRoomDocument(doc, "new", false, error), SaveResult::kSaved) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(Content(dir / "real.txt"), "new");
}

// A solution file kept into a pipe (or a device) is written into, as a
// shell's redirection writes, and the pipe stays one.
TEST(RoomDocument, APipeIsWrittenInto) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo((dir / "room.solution").c_str(), 0600), 0);
  const int reader = open((dir / "room.solution").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  RoomDocument solution{(dir / "room.solution").string(), false, {}};
  std::string error;
  EXPECT_EQ(SaveRoomDocument(solution, "1 key 4\n", false, error), SaveResult::kSaved) << error;
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 8);
  EXPECT_STREQ(got, "1 key 4\n");
  close(reader);
  EXPECT_EQ(fs::status(dir / "room.solution").type(), fs::file_type::fifo);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"room.solution"});
}

TEST(RoomDocument, WhatCannotBeReadOrWrittenIsSaidAndLeftAlone) {
  test::TempDir dir;
  fs::create_directory(dir / "folder.txt");
  RoomDocument doc;
  std::string error;
  EXPECT_EQ(OpenRoomDocument(dir / "folder.txt", doc, error), OpenResult::kUnreadable);
  EXPECT_FALSE(error.empty());

  ASSERT_EQ(OpenRoomDocument(dir / "gone" / "room.txt", doc, error), OpenResult::kMissing);
  EXPECT_EQ(SaveRoomDocument(doc, "text", false, error), SaveResult::kFailed)
      << "in a folder that is not there";
  doc = RoomDocument{(dir / "room.txt").string(), false, {}};
  fs::create_directory(dir / "room.txt");
  error.clear();
  EXPECT_EQ(SaveRoomDocument(doc, "text", true, error), SaveResult::kFailed);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir / "room.txt"));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.txt", "room.txt"})) << "nothing left";
}

}  // namespace
}  // namespace qrk
