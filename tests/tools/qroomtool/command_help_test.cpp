// qroomtool's --help, -h and --version, and the words it refuses, through
// the built program: help is said on standard output with exit status 0
// and opens or writes nothing; a word that starts with '-' and is none of
// a command's options is refused before anything is opened.
#include "tools/qroomtool/command_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/play_settings.h"
#include "session/run_options.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

bool IsEmpty(const test::TempDir& dir) { return std::filesystem::is_empty(dir.path()); }

test::ProgramResult Tool(const test::TempDir& dir, const std::vector<std::string>& args) {
  return test::RunProgram(test::PlayProgram("qroomtool"), args, dir.path());
}

TEST(QroomtoolHelp, EveryCommandSaysItsHelpAndDoesNothingElse) {
  test::TempDir dir;
  for (const ToolCommand& c : ToolCommands()) {
    const std::string name(c.help.name);
    // Among other words too, which would otherwise open, write or run.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{name, "--help"},
          {name, "-h"},
          {name, "room.txt", "-me", "-h"},
          {name, "--out", "x", "--help", "--png", "y.png"}}) {
      const test::ProgramResult r = Tool(dir, args);
      EXPECT_EQ(r.exitStatus, 0) << name;
      EXPECT_EQ(r.out, HelpText(c.help) + "\n") << name;
      EXPECT_EQ(r.err, "") << name;
      EXPECT_TRUE(IsEmpty(dir)) << name << " wrote a file";
    }
    EXPECT_EQ(HelpText(c.help).rfind("Usage: qroomtool " + name, 0), 0u);
  }
  for (const char* word : {"--help", "-h"}) {
    const test::ProgramResult r = Tool(dir, {word});
    EXPECT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out, ToolUsageText() + "\n");
  }
  const test::ProgramResult version = Tool(dir, {"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "qroomtool " + std::string(ToolVersion()) + "\n");
  EXPECT_TRUE(IsEmpty(dir));
}

// A word that is not in a command's help is refused before the command
// runs, so an option that shapes the run must be listed by each command
// the table says takes it.
TEST(QroomtoolHelp, EveryCommandListsTheRunOptionsItTakes) {
  const struct {
    const CommandHelp& help;
    OptionTaker taker;
  } commands[] = {{kPlayHelp, kPlayTakes}, {kEditHelp, kEditTakes}, {kSolveHelp, kSolveTakes}};
  for (const auto& c : commands) {
    for (const RunOption& o : kRunOptions) {
      if (!(o.takers & c.taker)) continue;
      const OptionHelp* listed = FindOption(c.help, o.help.name);
      ASSERT_NE(listed, nullptr) << c.help.name << " " << o.help.name;
      EXPECT_EQ(listed->value, o.help.value) << c.help.name << " " << o.help.name;
    }
  }
}

TEST(QroomtoolHelp, AWordLikeAnOptionIsNeverAFileName) {
  test::TempDir dir;
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } const cases[] = {
      {{"play", "--bogus"}, "qroomtool play: unknown option --bogus"},
      {{"play", "-x", "room.txt"}, "qroomtool play: unknown option -x"},
      {{"edit", "--new"}, "qroomtool edit: unknown option --new"},
      {{"check", "-", "room.txt"}, "qroomtool check: unknown option -"},
      {{"extract", "1", "-out.txt"}, "qroomtool extract: unknown option -out.txt"},
      {{"render", "room.txt", "-o", "x.png"}, "qroomtool render: unknown option -o"},
      {{"solve", "room.txt", "--outt", "x"}, "qroomtool solve: unknown option --outt"},
      {{"sprites", "--all"}, "qroomtool sprites: unknown option --all"},
      {{"list", "-l"}, "qroomtool list: unknown option -l"},
      {{"nothing"}, "qroomtool: unknown command nothing"},
      {{}, "Usage: qroomtool COMMAND"},
  };
  for (const Case& c : cases) {
    const test::ProgramResult r = Tool(dir, c.args);
    EXPECT_EQ(r.exitStatus, 2) << c.says;
    EXPECT_EQ(r.err.rfind(c.says, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Usage: qroomtool"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.says;
    EXPECT_TRUE(IsEmpty(dir)) << c.says;
  }
  // An option's value may start with '-': it is the option's, not a word of its own.
  const test::ProgramResult r = Tool(dir, {"play", "room.txt", "--seed", "-3"});
  EXPECT_NE(r.err.find("--seed takes a whole number, not -3"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace qrk
