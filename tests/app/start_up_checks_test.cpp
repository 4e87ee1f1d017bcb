/*
 * Checks the tests made before a command starts: that its data file is in the current directory
 * and, for the play-test and the add, that enough memory is free. A recording backend supplies the
 * free memory and collects the printed lines, so each case sets freeHeap and compares lines.
 */
#include "app/start_up_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/machine.h"
#include "tests/support/recording_backend.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

// Runs the test in a fresh current directory.
class StartUpChecks : public testing::Test {
 protected:
  StartUpChecks() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  // Goes back before dir_ is destroyed, since members are destroyed after this body; the temporary
  // directory is then no longer the current one.
  ~StartUpChecks() override { std::filesystem::current_path(previous_); }

  test::TempDir dir_;
  std::filesystem::path previous_;
  test::RecordingBackend backend_;
  Machine machine_{backend_};
};

TEST_F(StartUpChecks, MemoryShortfallInKilobytes) {
  dir_.Write("sprites.csp", "");
  dir_.Write("rooms.dat", "");
  struct Case {
    int64_t free;
    const char* message;  // nullptr: the check passes
  };
  // The shortfall is divided by 1024 and one is added: 1 and 1023 missing bytes both give 1KB,
  // 1024 give 2KB.
  const Case play[] = {
      {kPlayTestMemory, nullptr},
      {int64_t{1} << 40, nullptr},  // more than 32 bits can count
      {kPlayTestMemory - 1, "Not enough memory, 1KB missing (260KB free required)"},
      {kPlayTestMemory - 1023, "Not enough memory, 1KB missing (260KB free required)"},
      {kPlayTestMemory - 1024, "Not enough memory, 2KB missing (260KB free required)"},
      {0, "Not enough memory, 170KB missing (260KB free required)"},
  };
  for (const Case& c : play) {
    // The backend keeps adding lines, so they are cleared before each check.
    backend_.lines.clear();
    backend_.freeHeap = c.free;
    EXPECT_EQ(CheckSpriteFileAndMemory(machine_), c.message == nullptr);
    // The empty line is printed even when the check passes.
    std::vector<std::string> expected{""};
    if (c.message) expected.push_back(c.message);
    EXPECT_EQ(backend_.lines, expected) << c.free;
  }
  backend_.lines.clear();
  backend_.freeHeap = kAddRoomMemory - 1024;
  EXPECT_FALSE(CheckArchiveAndMemory(machine_));
  EXPECT_EQ(backend_.lines,
            (std::vector<std::string>{"", "Not enough memory, 2KB missing (220KB free required)"}));
  backend_.lines.clear();
  backend_.freeHeap = 0;
  EXPECT_TRUE(CheckArchivePresent(machine_)) << "the delete tests no memory";
}

TEST_F(StartUpChecks, FilesOnlyInTheCurrentDirectory) {
  std::filesystem::create_directory("sprites.csp");  // a directory is not the file
  EXPECT_FALSE(CheckSpriteFileAndMemory(machine_));
  EXPECT_FALSE(CheckArchivePresent(machine_));
  // Not cleared between the two checks, so this is the output of both in order. The missing file
  // is reported without any word on memory.
  EXPECT_EQ(backend_.lines,
            (std::vector<std::string>{"", "File 'sprites.csp' not found in current directory", "",
                                      "File 'rooms.dat' not found in current directory"}));
}

}  // namespace
}  // namespace qrk
