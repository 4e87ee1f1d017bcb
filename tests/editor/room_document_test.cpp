/*
 * Opens and saves room documents on real files in a temporary directory. Opening remembers what
 * the file held, and saving compares that with the disk and refuses on a difference unless the
 * overwrite flag is true. A save that succeeds updates what is remembered, so one document can be
 * saved again and again.
 */
#include "editor/room_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/editor/editor_fixture.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& p) { return test::ReadText(p); }

// Sorted, so that a whole listing can be compared; a temporary file left behind by a save would
// show up in it.
std::vector<std::string> Names(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RoomDocument, SavesBesideTheFileAndRenamesItIntoPlace) {
  test::TempDir dir;
  dir.Write("room.txt", "old");
  // This file has a name a save might pick for its temporary file, and it must survive.
  dir.Write("room.txt.part", "the designer's own");
  ::chmod((dir / "room.txt").c_str(), 0640);
  RoomDocument doc;
  std::string error;
  ASSERT_EQ(OpenRoomDocument(dir / "room.txt", doc, error), OpenResult::kOpened);
  EXPECT_EQ(doc.onDisk, "old");
  ASSERT_EQ(SaveRoomDocument(doc, "new", false, error), SaveResult::kSaved) << error;
  EXPECT_EQ(Content(dir / "room.txt"), "new");
  EXPECT_EQ(Content(dir / "room.txt.part"), "the designer's own");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"room.txt", "room.txt.part"}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "room.txt").c_str(), &st), 0);
  // The mask drops the file type bits. A file renamed into place is a new one, so the old
  // permissions last only if the save carries them over.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(SaveRoomDocument(doc, "newer", false, error), SaveResult::kSaved)
      << "what was saved is what is on disk now";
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

TEST(RoomDocument, WhatCannotBeReadOrWrittenIsSaidAndLeftAlone) {
  test::TempDir dir;
  fs::create_directory(dir / "folder.txt");
  RoomDocument doc;
  std::string error;
  EXPECT_EQ(OpenRoomDocument(dir / "folder.txt", doc, error), OpenResult::kUnreadable);
  EXPECT_FALSE(error.empty());

  // Opening cannot tell a missing folder from a missing file; only the save runs into it.
  ASSERT_EQ(OpenRoomDocument(dir / "gone" / "room.txt", doc, error), OpenResult::kMissing);
  EXPECT_EQ(SaveRoomDocument(doc, "text", false, error), SaveResult::kFailed)
      << "in a folder that is not there";
  doc = RoomDocument{(dir / "room.txt").string(), false, {}};
  fs::create_directory(dir / "room.txt");
  // Earlier calls have filled the string, so it is emptied to show that this failure sets it.
  // Overwriting is allowed here, so the refusal comes from the directory in the way and not from
  // the check for changes.
  error.clear();
  EXPECT_EQ(SaveRoomDocument(doc, "text", true, error), SaveResult::kFailed);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir / "room.txt"));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"folder.txt", "room.txt"})) << "nothing left";
}

}  // namespace
}  // namespace qrk
