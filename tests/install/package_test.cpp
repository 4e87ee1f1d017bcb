// The Debian package, as make deb makes it (cpack from this build): what
// lintian says of it, what it holds and needs, and a whole life on a root
// of its own (dpkg --root): installed, run (qroomtool --version, setup,
// check, qroomkit -a in the work folder, a room pack made by qroomtool
// page, qroomkit -t under a display), and
// removed, leaving nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/window/x_session.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    const test::ProgramResult r = test::RunProgram("cpack",
                                                   {"--config", QRK_BINARY_DIR "/CPackConfig.cmake",
                                                    "-G", "DEB", "-B", (*dir_ / "out").string()},
                                                   dir_->path());
    ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;
    for (const fs::directory_entry& e : fs::directory_iterator(*dir_ / "out")) {
      if (e.path().extension() == ".deb") deb_ = new fs::path(e.path());
    }
  }
  static void TearDownTestSuite() {
    delete deb_;
    delete dir_;
  }
  void SetUp() override { ASSERT_NE(deb_, nullptr) << "cpack made no .deb"; }

  static test::TempDir* dir_;
  static fs::path* deb_;
};

test::TempDir* DebianPackage::dir_ = nullptr;
fs::path* DebianPackage::deb_ = nullptr;

TEST_F(DebianPackage, IsNamedHoldsTheTreeAndLintianFindsNothingWrong) {
  EXPECT_EQ(deb_->filename().string().rfind("qroomkit_", 0), 0u) << *deb_;
  const test::ProgramResult lintian =
      test::RunProgram("lintian", {"--fail-on", "error,warning", deb_->string()}, dir_->path());
  EXPECT_EQ(lintian.exitStatus, 0) << lintian.out << lintian.err;
  EXPECT_EQ(lintian.out, "");

  const std::string list = test::RunProgram("dpkg-deb", {"-c", deb_->string()}, dir_->path()).out;
  for (const char* file :
       {"./usr/bin/qroomkit", "./usr/bin/qroomtool", "./usr/libexec/qroomkit/qrk_sdl.so",
        "./usr/share/qroomkit/sprites.csp", "./usr/share/qroomkit/rooms.dat",
        "./usr/share/qroomkit/rooms/33-grand-finale.solution",
        "./usr/share/qroomkit/web/qroomweb.wasm", "./usr/share/man/man1/qroomtool.1.gz",
        "./usr/share/man/man6/qroomkit.6.gz", "./usr/share/bash-completion/completions/qroomtool",
        "./usr/share/doc/qroomkit/copyright", "./usr/share/doc/qroomkit/changelog.gz"}) {
    EXPECT_NE(list.find(std::string(file) + "\n"), std::string::npos) << file;
  }
  const std::string depends =
      test::RunProgram("dpkg-deb", {"-f", deb_->string(), "Depends"}, dir_->path()).out;
  EXPECT_NE(depends.find("libsdl2-2.0-0"), std::string::npos) << depends;
  // PNG pictures are made by our own encoder; libpng only reads them in the tests.
  EXPECT_EQ(depends.find("libpng"), std::string::npos) << depends;
  // The system's package manager would install it as it stands.
  const test::ProgramResult apt =
      test::RunProgram("apt-get", {"-s", "install", deb_->string()}, dir_->path());
  EXPECT_EQ(apt.exitStatus, 0) << apt.out << apt.err;
}

TEST_F(DebianPackage, InstallsRunsAndRemovesCleanly) {
  const fs::path root = *dir_ / "root";
  fs::create_directories(root / "var/lib/dpkg/updates");
  fs::create_directories(root / "var/lib/dpkg/info");
  dir_->Write("root/var/lib/dpkg/status", "");
  // Its libraries are the system's, outside this root.
  const std::vector<std::string> dpkg = {"--root=" + root.string(), "--force-depends",
                                         "--force-not-root"};
  std::vector<std::string> args = dpkg;
  args.insert(args.end(), {"-i", deb_->string()});
  test::ProgramResult r = test::RunProgram("dpkg", args, dir_->path());
  ASSERT_EQ(r.exitStatus, 0) << r.out << r.err;

  const fs::path bin = root / "usr/bin";
  r = test::RunProgram(bin / "qroomtool", {"--version"}, dir_->path());
  EXPECT_EQ(r.out.rfind("qroomtool ", 0), 0u) << r.out << r.err;
  const fs::path work = *dir_ / "work";
  r = test::RunProgram(bin / "qroomtool", {"setup", work.string()}, dir_->path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  r = test::RunProgram(bin / "qroomtool", {"check", "rooms/01-first-drop"}, work);
  EXPECT_EQ(r.out, "rooms/01-first-drop.txt: ok, 4 blocks\n") << r.err;
  r = test::RunProgram(bin / "qroomkit", {"-a", "rooms/02-round-the-square.txt"}, work);
  EXPECT_NE(r.out.find("added as room 34"), std::string::npos) << r.out;
  // A room pack from the installed web page: no emscripten needed.
  r = test::RunProgram(bin / "qroomtool", {"page", "pack.html", "rooms/05-hard-knocks"}, work);
  EXPECT_EQ(r.out, "pack.html: 1 room, 1 with a solution\n") << r.err;
  const std::vector<uint8_t> pack = test::ReadFileBytes(work / "pack.html");
  EXPECT_NE(
      std::string(pack.begin(), pack.end()).find("<script type=\"application/json\" id=\"pack\">"),
      std::string::npos);
  {
    const test::XSession x(work);
    ASSERT_TRUE(x.Started());
    test::Process game({(bin / "qroomkit").string(), "-t", "rooms/01-first-drop.txt", "-ns"}, work,
                       {x.DisplayVariable(), "SDL_AUDIODRIVER=dummy"}, *dir_ / "game.out",
                       *dir_ / "game.err");
    const std::string window = x.FindWindow();
    ASSERT_FALSE(window.empty()) << test::Slurp(*dir_ / "game.err");
    ASSERT_EQ(x.Run("xdotool windowfocus --sync " + window + " key Escape"), 0);
    EXPECT_EQ(game.Wait(10s), 0);
  }

  args = dpkg;
  args.insert(args.end(), {"-r", "qroomkit"});
  r = test::RunProgram("dpkg", args, dir_->path());
  EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(root / "usr")) << "everything it brought is gone";
}

}  // namespace
}  // namespace qrk
