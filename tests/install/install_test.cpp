// cmake --install into a temporary prefix under DESTDIR, and the installed
// programs run from there as a designer runs them: nothing is written
// outside the prefix; qroomtool setup makes a work folder from the
// installed data and never replaces anything in it; a command that finds
// no sprites.csp in the current directory uses the installed one and says
// so with --verbose; qroomkit works in the work folder and finds its
// window's module under Xvfb.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/window/x_session.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kRooms = QRK_SOURCE_DIR "/rooms";

// Every file and folder under dir, as paths relative to it.
std::set<std::string> Tree(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    names.insert(fs::relative(e.path(), dir).string());
  }
  return names;
}

class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    const test::ProgramResult r =
        test::RunProgram("env",
                         {"DESTDIR=" + (root_ / "stage").string(), QRK_CMAKE, "--install",
                          QRK_BINARY_DIR, "--prefix", "/opt/qroomkit"},
                         root_.path());
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
  }
  fs::path Prefix() const { return root_ / "stage/opt/qroomkit"; }
  test::ProgramResult Run(const std::string& program, const std::vector<std::string>& args,
                          const fs::path& dir) const {
    return test::RunProgram(Prefix() / "bin" / program, args, dir);
  }

  test::TempDir root_;
};

TEST_F(InstalledTree, HoldsEverythingUnderThePrefixAndNothingElsewhere) {
  EXPECT_EQ(Tree(root_ / "stage").count("opt/qroomkit"), 1u);
  for (const std::string& name : Tree(root_ / "stage")) {
    EXPECT_TRUE(name == "opt" || name.starts_with("opt/qroomkit")) << name;
  }
  const std::set<std::string> tree = Tree(Prefix());
  for (const char* name :
       {"bin/qroomkit", "bin/qroomtool", "libexec/qroomkit/qrk_sdl.so",
        "share/qroomkit/sprites.csp", "share/qroomkit/rooms.dat",
        "share/qroomkit/rooms/01-first-drop.txt", "share/qroomkit/rooms/01-first-drop.solution",
        "share/man/man1/qroomtool.1.gz", "share/man/man6/qroomkit.6.gz",
        "share/bash-completion/completions/qroomtool",
        "share/bash-completion/completions/qroomkit"}) {
    EXPECT_EQ(tree.count(name), 1u) << name;
  }
  // The built-in archive, whatever the play directory's holds now.
  EXPECT_EQ(test::ReadFileBytes(Prefix() / "share/qroomkit/rooms.dat"),
            test::ReadFileBytes(QRK_BINARY_DIR "/rooms/rooms.dat"));
  const test::ProgramResult version = Run("qroomtool", {"--version"}, root_.path());
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out.rfind("qroomtool ", 0), 0u) << version.out;
}

TEST_F(InstalledTree, SetsUpAWorkFolderAndNeverReplacesAnything) {
  const fs::path work = root_ / "my rooms/work";
  test::ProgramResult r = Run("qroomtool", {"setup", work.string()}, root_.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  const fs::path data = Prefix() / "share/qroomkit";
  EXPECT_EQ(test::ReadFileBytes(work / "sprites.csp"), test::ReadFileBytes(data / "sprites.csp"));
  EXPECT_EQ(test::ReadFileBytes(work / "rooms.dat"), test::ReadFileBytes(data / "rooms.dat"));
  EXPECT_EQ(Tree(work / "rooms"), Tree(data / "rooms"));

  // qroomkit's rule holds there: its data in the current directory.
  r = Run("qroomkit", {"-a", "rooms/01-first-drop.txt"}, work);
  EXPECT_NE(r.out.find("added as room 34"), std::string::npos) << r.out;
  r = Run("qroomtool", {"check", "rooms/05-hard-knocks"}, work);
  EXPECT_EQ(r.exitStatus, 0) << r.out;

  // A second setup, or one over a single file of the designer's, writes nothing.
  const std::vector<uint8_t> archive = test::ReadFileBytes(work / "rooms.dat");
  const fs::path other = root_ / "other";
  fs::create_directories(other / "rooms");
  fs::create_symlink("/nonexistent", other / "rooms/05-hard-knocks.txt");
  for (const fs::path& dir : {work, other}) {
    const std::set<std::string> before = Tree(dir);
    r = Run("qroomtool", {"setup", dir.string()}, root_.path());
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_NE(r.err.find("is there already"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(Tree(dir), before);
  }
  EXPECT_EQ(test::ReadFileBytes(work / "rooms.dat"), archive);
  EXPECT_TRUE(fs::is_symlink(other / "rooms/05-hard-knocks.txt"));
}

TEST_F(InstalledTree, UsesTheInstalledSpritesWhereTheCurrentDirectoryHasNone) {
  const test::TempDir dir;
  fs::copy_file(kRooms / "01-first-drop.txt", dir / "room.txt");
  fs::copy_file(kRooms / "01-first-drop.solution", dir / "room.solution");
  const std::string installed = (Prefix() / "share/qroomkit/sprites.csp").string();
  test::ProgramResult r =
      Run("qroomtool", {"play", "room.txt", "--script", "room.solution", "--verbose"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out.rfind("cleared after ", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "qroomtool play: " + installed + ", none being in the current directory\n");
  r = Run("qroomtool", {"render", "room.txt", "room.png"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "") << "said only when asked";
  EXPECT_TRUE(dir.Exists("room.png"));

  // The current directory's own comes first.
  fs::copy_file(Prefix() / "share/qroomkit/sprites.csp", dir / "sprites.csp");
  r = Run("qroomtool", {"render", "room.txt", "room.png", "--verbose"}, dir.path());
  EXPECT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.err, "qroomtool render: sprites.csp of the current directory\n");
}

TEST_F(InstalledTree, QroomkitFindsItsWindowModule) {
  const fs::path work = root_ / "work";
  ASSERT_EQ(Run("qroomtool", {"setup", work.string()}, root_.path()).exitStatus, 0);
  const test::XSession x(work);
  ASSERT_TRUE(x.Started());
  test::Process game({(Prefix() / "bin/qroomkit").string(), "-t", "rooms/01-first-drop.txt", "-ns"},
                     work, {x.DisplayVariable(), "SDL_AUDIODRIVER=dummy"}, root_ / "game.out",
                     root_ / "game.err");
  const std::string window = x.FindWindow();
  ASSERT_FALSE(window.empty()) << test::Slurp(root_ / "game.err");
  ASSERT_EQ(x.Run("xdotool windowfocus --sync " + window + " key Escape"), 0);
  EXPECT_EQ(game.Wait(10s), 0);
  EXPECT_EQ(test::Slurp(root_ / "game.err"), "");
}

}  // namespace
}  // namespace qrk
