#include "room/room_file_name.h"

#include <gtest/gtest.h>

namespace qrk {
namespace {

TEST(CompleteRoomFileName, Table) {
  const std::string long78(78, 'r');
  const std::string dir70 = std::string(69, 'd') + "/";
  struct Case {
    std::string name;
    std::string completed;
  };
  const Case cases[] = {
      {"room", "room.txt"},
      {"room.", "room."},
      {"ROOM.DAT", "ROOM.DAT"},
      {"levelone1", "levelone1.txt"},
      {"my.room.txt", "my.room.txt"},
      {"rooms.v2/first", "rooms.v2/first.txt"},
      {"../a/b", "../a/b.txt"},
      {".hidden", ".hidden"},
      {"", ".txt"},
      {long78, long78 + "."},                         // cut to 79 after ".txt" is added
      {std::string(100, 'r'), std::string(79, 'r')},  // cut to 79 first, then again
      {dir70 + "room", dir70 + "room.txt"},           // a long directory is kept whole
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompleteRoomFileName(c.name), c.completed) << c.name;
  }
}

TEST(WithRoomFileExtension, AddsOnlyTheExtensionAndNeverCuts) {
  const std::string deep = std::string(150, 'd') + "/" + std::string(100, 'r');
  EXPECT_EQ(WithRoomFileExtension(deep), deep + ".txt");
  EXPECT_EQ(WithRoomFileExtension(deep + ".room"), deep + ".room");
  EXPECT_EQ(WithRoomFileExtension("rooms.v2/first"), "rooms.v2/first.txt");
  EXPECT_EQ(WithRoomFileExtension("room."), "room.");
}

TEST(SolutionFileName, TakesTheRoomFilesPlace) {
  EXPECT_EQ(SolutionFileName("05-hard-knocks.txt"), "05-hard-knocks.solution");
  EXPECT_EQ(SolutionFileName("rooms.v2/my.room.txt"), "rooms.v2/my.room.solution");
  EXPECT_EQ(SolutionFileName("rooms.v2/room"), "rooms.v2/room.solution");
}

}  // namespace
}  // namespace qrk
