// qroomtool's archive and room-file commands, through the built program.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "room/room_file_name.h"
#include "tests/app/app_fixture.h"

namespace qrk {
namespace {

using test::ArchiveOf;
using test::Bytes;
using test::RoomText;

// Each call is a new process, so only the files in dir carry anything from one command to the
// next.
test::ProgramResult Tool(const test::TempDir& dir, const std::vector<std::string>& args) {
  return test::Run(dir, "qroomtool", args);
}

// check prints what the reader says of each file; the messages themselves
// are the reader's (tests/room).
TEST(QroomtoolCheck, PrintsEveryFindingAndExitsByTheWorstFile) {
  test::TempDir dir;
  dir.Write("good.txt", RoomText("Good"));
  std::vector<std::string> lines = test::RoomLines();
  lines[3] = "0 0 5";  // the start cell holds a block
  lines[5] = "-0.5";
  dir.Write("warn.txt", test::Join(lines));
  lines = test::RoomLines();
  lines[4] = "";
  lines[11] = "  X . . . . .    00 5  00 00 00 00";
  dir.Write("bad.txt", test::Join(lines));
  dir.Write("nameless.", RoomText(""));  // a name ending in a dot is opened as it stands

  test::ProgramResult r = Tool(dir, {"check", "good", "warn.txt", "nameless."});
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{
                              "good.txt: ok, 4 blocks",
                              "warn.txt: ok, 4 blocks, 2 warnings",
                              "warn.txt:6:1: warning: the bounce factor -0.5 is below 0: every "
                              "bounce sends the ball back into what it hit, and it clings there",
                              "warn.txt:11:3: warning: the start cell (0, 0, 5) holds a block",
                              "nameless.: ok, 4 blocks",
                          }));
  r = Tool(dir, {"check", "good.txt", "bad.txt"});
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_EQ(r.OutLines(),
            (std::vector<std::string>{
                "good.txt: ok, 4 blocks",
                "bad.txt: invalid, 2 errors, 1 warning",
                "bad.txt:5:1: line 5 holds no number (the ball radius)",
                "bad.txt:12:3: warning: cell x=0, y=0, z=4 is empty: \"X\" is not a block (blocks "
                "are 1 to 9 and A to F)",
                "bad.txt:12:22: group \"5 \" of cell x=1, y=0, z=4 is not a number",
            }));
  r = Tool(dir, {"check", "missing", "bad.txt"});
  EXPECT_EQ(r.exitStatus, 2) << "a file that cannot be read is trouble";
  ASSERT_FALSE(r.OutLines().empty());
  EXPECT_EQ(r.OutLines()[0].rfind("missing.txt: cannot be read: ", 0), 0u) << r.out;
  EXPECT_EQ(Tool(dir, {"check"}).exitStatus, 2);
}

// A shipped room with a line taken out, and with values that read but
// cannot play: check names where the line is missing and each value, by
// line and column. qroomkit, on the same reader, says what it always said.
TEST(QroomtoolCheck, NamesAMissingLineAndValuesThatCannotPlay) {
  test::TempDir dir;
  std::vector<std::string> lines = test::ShippedRoomLines("05-hard-knocks.txt");
  ASSERT_EQ(lines.size(), 59u);
  std::vector<std::string> slid = lines;
  slid.erase(slid.begin() + 30);  // line 31, the heading of block y=3
  dir.Write("slid.txt", test::Join(slid));
  lines[5] = "1.5             bounce factor";
  lines[7] = "0               push strength";
  dir.Write("push.txt", test::Join(lines));

  const test::ProgramResult r = Tool(dir, {"check", "slid", "push"});
  EXPECT_EQ(r.exitStatus, 1);
  const std::string shortRow = " ends after 3 characters; its group numbers need 33";
  EXPECT_EQ(r.OutLines(),
            (std::vector<std::string>{
                "slid.txt: invalid, 4 errors",
                "slid.txt:31: a line seems to be missing before line 31: the lines after it read "
                "as they would one line further down",
                "slid.txt:37:4: the row line of y=3, z=0" + shortRow,
                "slid.txt:44:4: the row line of y=4, z=0" + shortRow,
                "slid.txt:51:1: the row line of y=5, z=0 ends after 0 characters; its group "
                "numbers need 33",
                "push.txt: ok, 8 blocks, 2 warnings",
                "push.txt:6:1: warning: the bounce factor 1.5 is above 1: the ball gains speed at "
                "every bounce until it flies out through a wall",
                "push.txt:8:1: warning: the push strength is 0: no push can move the ball",
            }));

  ASSERT_EQ(Tool(dir, {"init"}).exitStatus, 0);
  EXPECT_EQ(test::Qroomkit(dir, {"-a", "slid"}).OutLines(),
            (std::vector<std::string>{"", "Quorbix room editor", "Invalid roomfile slid.txt", ""}));
  EXPECT_EQ(test::Qroomkit(dir, {"-a", "push"}).OutLines(),
            (std::vector<std::string>{"", "Quorbix room editor", "",
                                      "OK, 'push.txt' added as room 1", ""}));
}

// Follows one archive from creation to extraction: init makes it, list describes it, and extract
// must give back room texts that compile to the same blocks.
TEST(QroomtoolInitListExtract, ArchiveRoundTrip) {
  test::TempDir dir;
  EXPECT_EQ(Tool(dir, {"init"}).OutLines(),
            (std::vector<std::string>{"rooms.dat created, with no rooms"}));
  EXPECT_EQ(dir.Read("rooms.dat"), ArchiveOf(0));
  const test::ProgramResult again = Tool(dir, {"init"});
  EXPECT_EQ(again.exitStatus, 1);
  EXPECT_EQ(dir.Read("rooms.dat"), ArchiveOf(0)) << "never replaced";
  EXPECT_EQ(Tool(dir, {"list"}).OutLines(), (std::vector<std::string>{"rooms.dat: 0 rooms"}));

  Bytes archive = ArchiveOf(34);
  // Room 35: every cell a block, mixed groups, marked walls, and a control
  // character in the name.
  std::vector<std::string> lines = test::RoomLines();
  // The space after the escape ends it, so the name holds a single control character; list is
  // expected to print it as a question mark.
  lines[0] = "Varied \x01 room";
  for (int i = 10; i < 52; ++i) {
    // Empty lines separate parts of the map and must stay empty for the text to remain a valid
    // room.
    if (lines[i].empty()) continue;
    std::string row = "  ";
    for (int x = 0; x < 6; ++x) {
      // Steps through the 15 block characters so that no cell is empty. For i = 10 the indexes are
      // 10, 13, 1, 4, 7 and 10, and with an apostrophe after each odd x the row reads B E'2 5'8
      // B'.
      row += "123456789ABCDEF"[(i * 7 + x * 3) % 15];
      row += x % 2 ? '\'' : ' ';
    }
    // Three spaces are enough here because the last cell already has its mark after it; the groups
    // still start at column 18.
    row += "   ";
    for (int x = 0; x < 6; ++x) {
      // Gives groups from 4 to 31. For i = 10 and x = 0 it is 4 + 50 % 28 = 26; the two digits are
      // written separately so that 4 becomes 04.
      const int group = 4 + (i * 5 + x * 11) % 28;
      row += std::to_string(group / 10) + std::to_string(group % 10) + " ";
    }
    lines[i] = row;
  }
  for (int r = 0; r < 6; ++r) {
    std::string wall;
    // The pattern shifts from row to row: row 0 has its first mark at t = 0, row 1 at t = 3. Rows
    // swapped or moved sideways would therefore change the block.
    for (int t = 0; t < 78; ++t) wall += (t * 3 + r) % 5 == 0 ? '#' : ' ';
    lines[53 + r] = wall;
  }
  const Bytes block = test::BlockOf(test::Join(lines));
  archive.insert(archive.end(), block.begin(), block.end());
  // The count byte must go up with the appended block, from 34 to 35; it is stored xor-ed with
  // kRoomCountMask.
  archive[0] = 35 ^ kRoomCountMask;
  dir.Write("rooms.dat", archive);

  const test::ProgramResult list = Tool(dir, {"list"});
  EXPECT_EQ(list.exitStatus, 0);
  const std::vector<std::string> out = list.OutLines();
  // A heading, 35 rooms and a closing line, so out[n] is the line of room n.
  ASSERT_EQ(out.size(), 37u);
  EXPECT_EQ(out[0], "room  packing     stored  name");
  EXPECT_EQ(out[1].substr(0, 6), "   1* ");
  EXPECT_NE(out[1].find("  Room 1"), std::string::npos);
  EXPECT_EQ(out[35].substr(0, 6), "  35  ");
  EXPECT_NE(out[35].find("  Varied ? room"), std::string::npos) << out[35];
  EXPECT_EQ(out[36], "rooms.dat: 35 rooms; * marks rooms 1 to 33, which qroomkit -d keeps");

  // Extracted rooms compile back into the same blocks.
  for (int n : {1, 35}) {
    const std::string file = "room" + std::to_string(n) + ".txt";
    const test::ProgramResult r = Tool(dir, {"extract", std::to_string(n), file});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const Bytes text = dir.Read(file);
    // The text need not match the one the room was made from; what counts is that it compiles to
    // the same block.
    EXPECT_EQ(test::BlockOf(std::string(text.begin(), text.end())),
              n == 1 ? test::BlockOf(RoomText("Room 1")) : block);
    // Without a file name the text goes to standard output, byte for byte the same as in the file.
    const test::ProgramResult toConsole = Tool(dir, {"extract", std::to_string(n)});
    EXPECT_EQ(Bytes(toConsole.out.begin(), toConsole.out.end()), text);
  }
  // One past the last room is a refusal with status 1, while an argument that is no number gives
  // 2.
  EXPECT_EQ(Tool(dir, {"extract", "36"}).exitStatus, 1);
  EXPECT_EQ(Tool(dir, {"extract", "x"}).exitStatus, 2);
}

// An archive of rooms "Room 1" to "Room N" with the blocks of some rooms
// replaced by those of other room texts.
Bytes ArchiveWith(int rooms, const std::map<int, std::string>& texts) {
  // The count is a single byte in front of the blocks, which follow in room order with nothing
  // between them.
  Bytes archive{static_cast<uint8_t>(rooms ^ kRoomCountMask)};
  for (int i = 1; i <= rooms; ++i) {
    const auto text = texts.find(i);
    const Bytes block =
        test::BlockOf(text != texts.end() ? text->second : RoomText("Room " + std::to_string(i)));
    archive.insert(archive.end(), block.begin(), block.end());
  }
  return archive;
}

// Covers a successful replace, the name notes that list then shows, and the refusals. The later
// steps work on the archive the first replace has written.
TEST(QroomtoolReplace, PutsTheRoomUnderTheSameNumberAndListMarksRepeatedNames) {
  test::TempDir dir;
  // Room 35 repeats the name of room 34.
  dir.Write("rooms.dat", ArchiveWith(36, {{35, RoomText("Room 34")}}));
  dir.Write("first.txt", RoomText("Room 1"));

  test::ProgramResult r = Tool(dir, {"replace", "36", "first"});
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{"room 36 of rooms.dat replaced by first.txt"}));
  // Comparing the whole file shows that the other rooms, and the count, stayed as they were.
  EXPECT_EQ(dir.Read("rooms.dat"),
            ArchiveWith(36, {{35, RoomText("Room 34")}, {36, RoomText("Room 1")}}));
  EXPECT_FALSE(dir.Exists(kArchiveTempName));

  const std::vector<std::string> list = Tool(dir, {"list"}).OutLines();
  ASSERT_EQ(list.size(), 38u);
  // The replacement took the name of room 1, so rooms 1 and 36 now point at each other, as 34 and
  // 35 already did. Room 2 has a name of its own and gets no note.
  EXPECT_TRUE(list[1].ends_with("  Room 1  (name also in 36)")) << list[1];
  EXPECT_TRUE(list[2].ends_with("  Room 2")) << list[2];
  EXPECT_TRUE(list[34].ends_with("  Room 34  (name also in 35)")) << list[34];
  EXPECT_TRUE(list[35].ends_with("  Room 34  (name also in 34)")) << list[35];
  EXPECT_TRUE(list[36].ends_with("  Room 1  (name also in 1)")) << list[36];

  // Refusals change nothing.
  const Bytes before = dir.Read("rooms.dat");
  dir.Write("bad.txt", "Bad room\r\nx\r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // The numbers sit at the edges: 33 is the last room that may not be replaced, 37 is one past the
  // end and 0 is below the first. Only the malformed number gives status 2 and the usage.
  const Case cases[] = {
      {{"replace", "33", "first.txt"}, 1, "room 33 is one of the game's own rooms 1 to 33"},
      {{"replace", "37", "first.txt"}, 1, "there is no room 37 in rooms.dat (it holds 36)"},
      {{"replace", "0", "first.txt"}, 1, "there is no room 0 in rooms.dat (it holds 36)"},
      {{"replace", "35", "bad.txt"}, 1, "Invalid roomfile bad.txt"},
      {{"replace", "35", "none.txt"}, 1, "none.txt not found"},
      {{"replace", "x", "first.txt"}, 2, "Usage: qroomtool replace N ROOMFILE"},
  };
  for (const Case& c : cases) {
    r = Tool(dir, c.args);
    EXPECT_EQ(r.exitStatus, c.status) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(dir.Read("rooms.dat"), before) << c.says;
  }
  // A count byte that disagrees with the blocks: the archive writer's
  // check refuses it before anything is written.
  Bytes miscounted = before;
  // The count now says 40 while 36 blocks follow. Room 36 is within both numbers, so the room
  // number itself is no reason to refuse.
  miscounted[0] = 40 ^ kRoomCountMask;
  dir.Write("rooms.dat", miscounted);
  r = Tool(dir, {"replace", "36", "first.txt"});
  // A status of its own, distinct from the 1 of an ordinary refusal and the 2 of wrong usage.
  EXPECT_EQ(r.exitStatus, 100);
  EXPECT_EQ(dir.Read("rooms.dat"), miscounted);
  EXPECT_FALSE(dir.Exists(kArchiveTempName));
}

// Three kinds of damage in one archive: a changed byte inside room 1, a last block cut short and a
// wrong count. A damaged room 1 must not keep list from reaching the rooms after it.
TEST(QroomtoolList, DescribesADamagedArchive) {
  test::TempDir dir;
  Bytes archive = ArchiveOf(3);
  archive[1 + 10] ^= 0xFF;  // the first stored byte of room 1
  archive[0] = 5 ^ kRoomCountMask;
  // Cuts into the block of room 3, so only rooms 1 and 2 can be counted, against the 5 that the
  // count byte claims.
  archive.resize(archive.size() - 3);
  dir.Write("rooms.dat", archive);
  const test::ProgramResult r = Tool(dir, {"list"});
  EXPECT_EQ(r.exitStatus, 1);
  const std::vector<std::string> out = r.OutLines();
  ASSERT_EQ(out.size(), 6u) << r.out;
  EXPECT_EQ(out[1].rfind("   1* damaged: ", 0), 0u) << out[1];
  EXPECT_EQ(out[3].rfind("rooms.dat: damaged: the block of room 3 at offset ", 0), 0u) << out[3];
  EXPECT_EQ(out[4], "rooms.dat: the count byte says 5 rooms, the file holds 2");
}

// Every file below dir, as paths relative to it.
std::set<std::string> FilesBelow(const test::TempDir& dir) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!entry.is_directory()) files.insert(entry.path().lexically_relative(dir.path()).string());
  }
  return files;
}

// qroomkit cuts a room file's name at the DOS limit as the original did;
// qroomtool takes a path of any length whole, completing only the ".txt".
TEST(QroomtoolLongPaths, EveryRoomCommandReadsAndWritesThePathItWasGiven) {
  test::TempDir dir;
  std::string folder;
  for (int i = 0; i < 9; ++i) folder += "a-folder-of-the-designers-" + std::to_string(i) + "/";
  std::filesystem::create_directories(dir.path() / folder);
  const std::string room = (dir.path() / folder / "room").string();
  ASSERT_GT(room.size(), 200u);
  std::filesystem::copy_file(test::PlayProgram("sprites.csp"), dir.path() / "sprites.csp");
  dir.Write(folder + "room.txt", RoomText("Long"));
  dir.Write("rooms.dat", ArchiveOf(34));
  dir.Write("edit.script", "1 key 5\n2 key Ctrl+S\n3 key Esc\n");
  const std::set<std::string> files = FilesBelow(dir);

  EXPECT_EQ(Tool(dir, {"check", room}).OutLines(),
            (std::vector<std::string>{room + ".txt: ok, 4 blocks"}));
  test::ProgramResult r = Tool(dir, {"play", room});
  EXPECT_EQ(r.OutLines(), (std::vector<std::string>{"ball at rest after 1 frames"})) << r.err;
  r = Tool(dir, {"solve", room, "--jobs", "2", "--budget", "2000"});
  EXPECT_NE(r.exitStatus, 2) << r.out << r.err;
  r = Tool(dir, {"replace", "34", room});
  EXPECT_EQ(r.OutLines(),
            (std::vector<std::string>{"room 34 of rooms.dat replaced by " + room + ".txt"}));
  EXPECT_EQ(dir.Read("rooms.dat"), ArchiveWith(34, {{34, RoomText("Long")}}));
  r = Tool(dir, {"edit", room, "--script", "edit.script"});
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  const std::string before = RoomText("Long");
  EXPECT_NE(dir.Read(folder + "room.txt"), Bytes(before.begin(), before.end())) << "saved in place";
  r = Tool(dir, {"render", room, room + ".png"});
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  EXPECT_TRUE(std::filesystem::remove(room + ".png"));
  EXPECT_EQ(FilesBelow(dir), files) << "nothing is written anywhere else";

  // qroomkit keeps the original's cut: the name it looks for is 79 characters.
  const std::string cut = room.substr(0, kRoomFileNameLimit);
  for (const char* command : {"-t", "-a"}) {
    EXPECT_EQ(test::Qroomkit(dir, {command, room}).OutLines(),
              (std::vector<std::string>{"", "Quorbix room editor", cut + " not found", ""}))
        << command;
  }
}

}  // namespace
}  // namespace qrk
