/*
 * Runs the built qroomkit in temporary directories and checks what it prints, its exit status and
 * what it leaves on disk. MakeFiles lays out the input files a case asks for, and the tests loop
 * over tables of command lines. Two tests put a wrapper command in front of the program, to set
 * environment variables or an address-space limit, while the switch test calls
 * ReadPlayTestSwitches directly. The files of a case matter as much as its arguments, because they
 * decide which message the program stops at.
 */
#include "app/qroomkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/app/app_fixture.h"

namespace qrk {
namespace {

using test::ArchiveOf;
using test::Bytes;
using test::Qroomkit;
using test::RoomText;

// Bits to be or-ed together, so a case names exactly the files its directory holds; 0 leaves it
// empty.
enum Files : unsigned {
  kRoom = 1,     // room.txt, valid
  kBadRoom = 2,  // bad.txt, a group field that is not a number
  kArchive = 4,  // rooms.dat with 40 rooms
  kSprites = 8,  // sprites.csp (only its presence is tested)
};

void MakeFiles(const test::TempDir& dir, unsigned files) {
  if (files & kRoom) dir.Write("room.txt", RoomText("Room"));
  if (files & kBadRoom) {
    std::vector<std::string> lines = test::RoomLines();
    // The third group, 0x, starts with a digit and fails on its second character, which is enough
    // to make the whole file malformed.
    lines[20] = "  . . . . . .    00 00 0x 00 00 00";
    dir.Write("bad.txt", test::Join(lines));
  }
  if (files & kArchive) dir.Write("rooms.dat", ArchiveOf(40));
  if (files & kSprites) dir.Write("sprites.csp", "");
}

// The complete output when the arguments give no command to carry out. It includes the empty first
// line and the banner, so it is compared as it stands.
const std::vector<std::string> kUsage = {"",
                                         "Quorbix room editor",
                                         "Usage:",
                                         "  qroomkit.exe -t <roomfile> [-me] [-ns]",
                                         "  qroomkit.exe -a <roomfile>",
                                         "  qroomkit.exe -d <room_number>",
                                         ""};

TEST(Qroomkit, EveryMessageOfTheCommandLine) {
  struct Row {
    const char* what;
    unsigned files;
    std::vector<std::string> args;
    std::vector<std::string> lines;  // after the empty line and the banner
  };
  // Like the message about the sprite file, and unlike the refusals that quote an option, file or
  // room, this one has no empty line after it.
  const std::vector<std::string> noArchive = {"",
                                              "File 'rooms.dat' not found in current directory"};
  const Row rows[] = {
      {"a valid option alone", kRoom, {"-a"}, {}},
      {"options are case-sensitive", kRoom, {"-T", "room"}, {"Invalid option: -T", ""}},
      {"missing room file (-a)", kArchive, {"-a", "missing"}, {"missing.txt not found", ""}},
      {"missing room file (-t)", kSprites, {"-t", "missing"}, {"missing.txt not found", ""}},
      {"malformed room file (-a)",
       kBadRoom | kArchive,
       {"-a", "bad"},
       {"Invalid roomfile bad.txt", ""}},
      {"malformed room file (-t)",
       kBadRoom | kSprites,
       {"-t", "bad.txt"},
       {"Invalid roomfile bad.txt", ""}},
      {"no sprite file",
       kRoom,
       {"-t", "room"},
       {"", "File 'sprites.csp' not found in current directory"}},
      {"no archive (-a)", kRoom, {"-a", "room"}, noArchive},
      {"no archive (-d)", 0, {"-d", "40"}, noArchive},
      {"not a number", kArchive, {"-d", "40x"}, {"", "Invalid room number: 40x", ""}},
      {"a space inside", kArchive, {"-d", "4 0"}, {"", "Invalid room number: 4 0", ""}},
      {"beyond 16 bits", kArchive, {"-d", "32768"}, {"", "Invalid room number: 32768", ""}},
      {"a protected room", kArchive, {"-d", "33"}, {"", "Cannot delete room 33", ""}},
      {"room 0", kArchive, {"-d", "0"}, {"", "Cannot delete room 0", ""}},
      {"a negative room", kArchive, {"-d", "-5"}, {"", "Cannot delete room -5", ""}},
      {"beyond the count", kArchive, {"-d", "41"}, {"", "Cannot delete room 41", ""}},
      {"added",
       kRoom | kArchive,
       {"-a", "room", "ignored"},
       {"", "OK, 'room.txt' added as room 41", ""}},
      {"deleted", kArchive, {"-d", "+40"}, {"", "OK, room +40 deleted", ""}},
  };
  // Rows share nothing: each gets a fresh directory, so the row that adds room 41 cannot affect
  // the one that deletes room 40.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::TempDir dir;
    MakeFiles(dir, row.files);
    const Bytes before = dir.Read("rooms.dat");
    const test::ProgramResult r = Qroomkit(dir, row.args);
    // Refusals also end with status 0 and leave standard error empty, so only the printed text
    // tells success from failure.
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> expected = {"", "Quorbix room editor"};
    expected.insert(expected.end(), row.lines.begin(), row.lines.end());
    EXPECT_EQ(r.OutLines(), row.lines.empty() ? kUsage : expected);
    // A success has "OK, " at the very start of its second line. The size test keeps the index in
    // range for rows without lines, which stand for the usage text.
    const bool changes = row.lines.size() > 1 && row.lines[1].rfind("OK, ", 0) == 0;
    if (!changes) {
      EXPECT_EQ(dir.Read("rooms.dat"), before) << "a refusal writes nothing";
    }
    // Checked after successes as well as refusals: an add or delete must not leave its temporary
    // file behind.
    EXPECT_FALSE(dir.Exists("rooms.tmp"));
  }
  test::TempDir dir;
  EXPECT_EQ(Qroomkit(dir, {}).OutLines(), kUsage);
}

// The vectors begin with a program name, as argv does, so the switches are looked for at indexes 3
// and 4. With -x at 3 and -me at 4 the push mode becomes 2, but -ns at 5 is not read and the sound
// stays on. The two switches may come in either order, and their case matters.
TEST(Qroomkit, PlayTestSwitches) {
  struct Case {
    std::vector<const char*> args;
    uint8_t pushMode, soundOn;
  };
  const Case cases[] = {
      {{"q", "-t", "room"}, 1, 1},
      {{"q", "-t", "room", "-me"}, 2, 1},
      {{"q", "-t", "room", "-ns"}, 1, 0},
      {{"q", "-t", "room", "-ns", "-me"}, 2, 0},
      {{"q", "-t", "room", "-me", "-ns"}, 2, 0},
      {{"q", "-t", "room", "-x", "-me"}, 2, 1},
      {{"q", "-t", "room", "-x", "-y", "-ns"}, 1, 1},  // a fifth argument changes nothing
      {{"q", "-t", "room", "-ME"}, 1, 1},
  };
  for (const Case& c : cases) {
    // Starts zeroed, so a default of 1 in the table must have been written by the call.
    GameState g{};
    ReadPlayTestSwitches(g, static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(g.pushMode, c.pushMode) << c.args.size();
    EXPECT_EQ(g.soundOn, c.soundOn) << c.args.size();
  }
}

// The commands that open no window start without SDL and the libraries it
// brings; the play-test loads them. (The dynamic loader names each library
// it maps in its LD_DEBUG report.)
TEST(Qroomkit, OnlyThePlayTestLoadsTheWindowsLibraries) {
  // Where qrk_sdl.so does not exist, the play-test too is expected to run without loading SDL.
  const bool withWindow = std::filesystem::exists(test::PlayProgram("qrk_sdl.so"));
  struct Case {
    std::vector<std::string> args;
    bool loadsSdl;
  } cases[] = {
      {{}, false},
      {{"-a", "room"}, false},
      {{"-d", "40"}, false},
      {{"-x", "room"}, false},
      {{"-t", "room"}, withWindow},  // stops at the empty sprite file, before a window
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // With the room, archive and sprite files all present, no command stops early for want of one
    // before it could load a library.
    MakeFiles(dir, kRoom | kArchive | kSprites);
    const test::ProgramResult r =
        Qroomkit(dir, c.args, {"env", "LD_DEBUG=files", "DISPLAY=:65000"});
    EXPECT_EQ(r.err.find("libSDL2") != std::string::npos, c.loadsSdl) << c.args.size();
  }
}

// Under an address-space limit just above what the program needs to start,
// the memory check speaks; the limit is found by bisection.
TEST(Qroomkit, NotEnoughMemoryUnderALimit) {
  struct Command {
    std::vector<std::string> args;
    unsigned files;
    // Regular-expression text that follows the number of missing kilobytes; the parentheses are
    // escaped to match literally.
    const char* tail;
  };
  const Command commands[] = {
      {{"-a", "room"}, kRoom | kBadRoom | kArchive, "KB missing \\(220KB free required\\)"},
      {{"-t", "room"}, kRoom | kBadRoom | kSprites, "KB missing \\(260KB free required\\)"},
  };
  for (const Command& command : commands) {
    test::TempDir dir;
    MakeFiles(dir, command.files);
    const std::regex message(std::string("Not enough memory, [0-9]+") + command.tail);
    // The bisection takes 1 MiB as too little and 4 GiB as enough. The first try is 2148007936
    // bytes, and each try is rounded down to a multiple of 4096. About 20 halvings shrink the gap
    // to 4096, so 40 steps is only an upper bound.
    int64_t low = 1 << 20, high = int64_t{1} << 32;
    std::string limit;
    for (int step = 0; step < 40 && limit.empty() && high - low > 4096; ++step) {
      const int64_t mid = (low + high) / 2 / 4096 * 4096;
      const std::string as = "--as=" + std::to_string(mid);
      const test::ProgramResult r = Qroomkit(dir, command.args, {"prlimit", as});
      const std::vector<std::string> lines = r.OutLines();
      // The message is the fourth line, after an empty line, the banner and another empty line.
      // This case must be tested before the plain line count below, which it would also satisfy:
      // the search would then lower high and pass over the limit it is looking for.
      if (lines.size() >= 4 && std::regex_match(lines[3], message)) {
        limit = as;
        EXPECT_EQ(r.exitStatus, 0);
        EXPECT_EQ(lines.size(), 4u);
      } else if (lines.size() >= 3) {
        high = mid;  // it got past the room file and the check
      } else {
        low = mid;  // it could not start, or ran out while reading the room
      }
    }
    // The search can also end because the gap closed, and the run below needs a limit that is
    // known to trigger the message.
    ASSERT_FALSE(limit.empty()) << command.args[0];
    // The room file is read first: a malformed one is reported all the same.
    const test::ProgramResult bad = Qroomkit(dir, {command.args[0], "bad"}, {"prlimit", limit});
    EXPECT_EQ(bad.OutLines(), (std::vector<std::string>{"", "Quorbix room editor",
                                                        "Invalid roomfile bad.txt", ""}));
  }
}

}  // namespace
}  // namespace qrk
