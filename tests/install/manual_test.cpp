// The man pages as man renders them, with its warnings on: none is given,
// and they list the options that --help lists, command by command
// (qroomkit's those of its usage); the bash completions, sourced into
// bash with its completion library and asked as Tab asks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/manual/man_pages.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

const fs::path kManual = QRK_MANUAL_DIR;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The first word of the line after indent spaces, when it is an option.
std::string OptionAt(const std::string& line, size_t indent) {
  if (line.size() <= indent || line.find_first_not_of(' ') != indent || line[indent] != '-') {
    return "";
  }
  std::string word = line.substr(indent, line.find_first_of(" ,", indent) - indent);
  return word;
}

test::ProgramResult Man(const fs::path& page) {
  const test::TempDir dir;
  return test::RunProgram(
      "env", {"MANWIDTH=200", "LC_ALL=C", "man", "--warnings", "-l", page.string()}, dir.path());
}

TEST(ManPages, RenderWithoutAWarningAndListTheOptionsOfHelp) {
  const test::ProgramResult tool = Man(kManual / "qroomtool.1");
  ASSERT_EQ(tool.exitStatus, 0) << tool.err;
  EXPECT_EQ(tool.err, "");
  // Each command's section ("   qroomtool play") and its options, set at
  // the indent of a tagged paragraph.
  std::map<std::string, std::set<std::string>> manOptions;
  std::string command;
  for (const std::string& line : Lines(tool.out)) {
    if (line.starts_with("   qroomtool ")) command = line.substr(13);
    if (!line.empty() && line[0] != ' ') command.clear();  // the next section
    if (const std::string o = OptionAt(line, 7); !command.empty() && !o.empty()) {
      manOptions[command].insert(o);
    }
  }
  for (const ToolCommand& c : ToolCommands()) {
    const std::string name(c.help.name);
    const test::ProgramResult help =
        test::RunProgram(test::PlayProgram("qroomtool"), {name, "-h"}, kManual);
    std::set<std::string> helpOptions;
    for (const std::string& line : Lines(help.out)) {
      if (const std::string o = OptionAt(line, 2); !o.empty() && o != "-h") helpOptions.insert(o);
    }
    EXPECT_EQ(manOptions[name], helpOptions) << name;
    EXPECT_NE(tool.out.find("   qroomtool " + name + "\n"), std::string::npos) << name;
  }

  const test::ProgramResult kit = Man(kManual / "qroomkit.6");
  ASSERT_EQ(kit.exitStatus, 0) << kit.err;
  EXPECT_EQ(kit.err, "");
  std::set<std::string> manKit, usageKit;
  for (const std::string& line : Lines(kit.out)) {
    if (const std::string o = OptionAt(line, 7); !o.empty()) manKit.insert(o);
  }
  // qroomkit's usage, with no arguments: "  qroomkit.exe -t <roomfile> [-me] [-ns]".
  const test::ProgramResult usage = test::RunProgram(test::PlayProgram("qroomkit"), {}, kManual);
  std::istringstream words(usage.out);
  for (std::string w; words >> w;) {
    w.erase(std::remove_if(w.begin(), w.end(), [](char ch) { return ch == '[' || ch == ']'; }),
            w.end());
    if (w.starts_with('-')) usageKit.insert(w);
  }
  EXPECT_EQ(manKit, usageKit);
  EXPECT_EQ(usageKit, (std::set<std::string>{"-t", "-me", "-ns", "-a", "-d"}));
}

// The README's table of qroomkit -t's keys is the man page's.
TEST(ManPages, TheKeysOfThePlayTestAreTheReadmes) {
  std::ifstream in(QRK_SOURCE_DIR "/README.md");
  std::string line;
  while (std::getline(in, line) && line != "## Playing a room") {
  }
  while (std::getline(in, line) && line != "|---|---|") {
  }
  std::vector<std::string> readme, man;
  while (std::getline(in, line) && line.starts_with("| ")) {
    // "| 1, 2 | push the ball toward −x, +x |", its minus signs as the man page's.
    for (size_t at; (at = line.find("\u2212")) != std::string::npos;) line.replace(at, 3, "-");
    readme.push_back(line);
  }
  for (const KeyHelp& k : PlayTestKeys()) {
    man.push_back("| " + std::string(k.key) + " | " + std::string(k.does) + " |");
  }
  EXPECT_EQ(readme, man);
}

// What Tab offers after line (the word being completed is its last, maybe
// empty), in dir, sorted.
std::vector<std::string> Complete(const test::TempDir& dir, const std::string& line) {
  const std::string program = line.substr(0, line.find(' '));
  const std::string script =
      "source /usr/share/bash-completion/bash_completion\n"
      "source '" +
      (kManual / program).string() +
      "'\n"
      "COMP_LINE='" +
      line +
      "'; COMP_POINT=${#COMP_LINE}\n"
      "read -ra COMP_WORDS <<< \"$COMP_LINE\"\n"
      "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
      "_" +
      program +
      "\n"
      "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  const test::ProgramResult r = test::RunProgram("bash", {"-c", script}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  std::vector<std::string> offered;
  for (const std::string& l : Lines(r.out)) {
    if (!l.empty()) offered.push_back(l);
  }
  std::sort(offered.begin(), offered.end());
  return offered;
}

TEST(BashCompletion, OffersCommandsOptionsRoomFilesAndTurnKeys) {
  const test::TempDir dir;
  dir.Write("room.txt", "");
  dir.Write("shot.png", "");
  fs::create_directory(dir / "more");
  using V = std::vector<std::string>;
  struct Case {
    std::string line;
    V offered;
  } const cases[] = {
      {"qroomtool pl", {"play"}},
      {"qroomtool s", {"setup", "solve", "sprites"}},
      {"qroomtool --v", {"--version"}},
      {"qroomtool play --s", {"--script", "--seed", "--seeds", "--state"}},
      {"qroomtool play ", {"more", "room.txt"}},
      {"qroomtool play room.txt --png ", {"more", "room.txt", "shot.png"}},
      {"qroomtool play room.txt --seed ", {}},
      {"qroomtool check room.txt ", {"more", "room.txt"}},
      {"qroomtool render room.txt --seed 3 ", {"more", "room.txt", "shot.png"}},
      {"qroomtool render room.txt out.png --turn ",
       {"Down", "Home", "Ins", "Left", "PgDn", "Right", "Up"}},
      {"qroomtool setup ", {"more"}},
      {"qroomtool list ", {}},
      {"qroomkit -", {"-a", "-d", "-t"}},
      {"qroomkit -t ", {"more", "room.txt"}},
      {"qroomkit -t room.txt -", {"-me", "-ns"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Complete(dir, c.line), c.offered) << c.line;
}

}  // namespace
}  // namespace qrk
