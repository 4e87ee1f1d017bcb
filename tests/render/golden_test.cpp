// qroomtool render of a few small rooms, compared index for index with the
// pictures committed beside them. They are drawn with the sprite archive
// kept here, a copy of the generator's, so that new art does not move them.
// When the picture changes on purpose, look at the new pictures and
// regenerate them with
//   QRK_UPDATE_GOLDEN=1 ctest -R RenderTool
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/png/page_png.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

// Both folders lie in the source tree, so regenerating overwrites the committed pictures
// themselves and not copies in the build.
const fs::path kRooms = fs::path(QRK_SOURCE_DIR) / "tests/render/rooms";
const fs::path kGolden = fs::path(QRK_SOURCE_DIR) / "tests/render/golden";

// Puts the subcommand in front of the arguments and runs the tool with dir as its current
// directory. That is where the tool looks for sprites.csp, so the caller picks the sprite archive
// by picking dir.
test::ProgramResult Render(const std::vector<std::string>& args,
                           const fs::path& dir = QRK_PLAY_DIR) {
  std::vector<std::string> all = {"render"};
  all.insert(all.end(), args.begin(), args.end());
  return test::RunProgram(test::PlayProgram("qroomtool"), all, dir);
}

// An unreadable file fails the test here but does not stop it: the caller goes on with whatever
// the image holds, so it must check sizes before indexing pixels.
IndexedImage ReadPicture(const fs::path& path) {
  IndexedImage image;
  std::string error;
  EXPECT_TRUE(ReadIndexedPng(path.string(), image, error)) << path << ": " << error;
  return image;
}

// The parameter is a bare name: "shell" stands for rooms/shell.txt, golden/shell.png and the
// shell.png drawn in this run.
class RenderTool : public ::testing::TestWithParam<std::string> {};

TEST_P(RenderTool, MatchesTheGoldenFrame) {
  test::TempDir dir;
  // The kept archive goes into the directory the tool runs in; without it the render would stop
  // with sprites.csp not found.
  fs::copy_file(fs::path(QRK_SOURCE_DIR) / "tests/render/sprites.csp", dir / "sprites.csp");
  const std::string room = GetParam();
  const fs::path out = dir / (room + ".png");
  const test::ProgramResult r =
      Render({(kRooms / (room + ".txt")).string(), out.string()}, dir.path());
  ASSERT_EQ(r.exitStatus, 0) << r.err;
  EXPECT_EQ(r.out, "");

  const fs::path golden = kGolden / (room + ".png");
  // Only the variable's presence counts, so QRK_UPDATE_GOLDEN=0 regenerates too. This comes after
  // the exit status check, so a failed render cannot replace a golden picture, and the skip ends
  // the test before anything is compared.
  if (std::getenv("QRK_UPDATE_GOLDEN")) {
    fs::create_directories(kGolden);
    fs::copy_file(out, golden, fs::copy_options::overwrite_existing);
    GTEST_SKIP() << "regenerated " << golden;
  }
  const IndexedImage want = ReadPicture(golden), got = ReadPicture(out);
  ASSERT_EQ(got.width, 320);
  ASSERT_EQ(got.height, 200);
  EXPECT_EQ(got.palette, want.palette);
  // Must be fatal, as the loop below indexes both pictures with the same i.
  ASSERT_EQ(got.pixels.size(), want.pixels.size());
  int differ = 0, first = -1;
  // Counts every difference but remembers only the first, as an index that the message turns back
  // into a place: index 965 is 3 * 320 + 5, shown as (5, 3).
  for (size_t i = 0; i < got.pixels.size(); ++i) {
    if (got.pixels[i] == want.pixels[i]) continue;
    if (first < 0) first = static_cast<int>(i);
    ++differ;
  }
  if (differ > 0) {
    // The picture is copied out of the temporary directory so that it can be looked at beside the
    // golden one. A later failure of the same room overwrites it.
    const fs::path kept = fs::path(QRK_BINARY_DIR) / "golden-actual" / (room + ".png");
    fs::create_directories(kept.parent_path());
    fs::copy_file(out, kept, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << differ << " pixels differ, the first at (" << first % 320 << ", "
                  << first / 320 << "); this run's picture: " << kept;
  }
}

// A name added here needs its room file and, except when regenerating, its golden picture.
INSTANTIATE_TEST_SUITE_P(Rooms, RenderTool,
                         ::testing::Values("shell", "mixed", "dense", "long_name"));

// The first run names no seed and must match --seed 1 byte for byte, which pins the default seed.
// The third puts the option before the file names, so it also shows that the order does not
// matter.
TEST(RenderToolRuns, SameRoomAndSeedGiveTheSameFile) {
  test::TempDir dir;
  const std::string room = (kRooms / "mixed.txt").string();
  ASSERT_EQ(Render({room, (dir / "a.png").string()}).exitStatus, 0);
  ASSERT_EQ(Render({room, (dir / "b.png").string(), "--seed", "1"}).exitStatus, 0);
  ASSERT_EQ(Render({"--seed", "77", room, (dir / "c.png").string()}).exitStatus, 0);
  EXPECT_EQ(dir.Read("a.png"), dir.Read("b.png"));
  // Another seed, other stars; the room itself is drawn the same.
  const IndexedImage a = ReadPicture(dir / "a.png"), c = ReadPicture(dir / "c.png");
  EXPECT_NE(a.pixels, c.pixels);
}

TEST(RenderToolRuns, SameAsThePlayTestsFirstFrame) {
  test::TempDir dir;
  const std::string room = (kRooms / "long_name.txt").string();
  // Frames count from 1: the shot is taken in the first, before Esc ends play in the second.
  dir.Write("script.txt", "1 shot " + (dir / "play.png").string() + "\n2 key Esc\n");
  const test::ProgramResult play = test::RunProgram(
      test::PlayProgram("qroomtool"),
      {"play", room, "--no-mouse", "--script", (dir / "script.txt").string()}, QRK_PLAY_DIR);
  ASSERT_EQ(play.exitStatus, 1) << play.err;  // ended by Esc
  ASSERT_EQ(Render({room, (dir / "render.png").string()}).exitStatus, 0);
  // Only the pixel indices are compared, not the palettes or the file bytes.
  EXPECT_EQ(ReadPicture(dir / "render.png").pixels, ReadPicture(dir / "play.png").pixels);
}

// --turn KEYS: the frame in which a play-test reads the last of the keys,
// one a frame; with no time passing (frame time 0) nothing but the keys
// changes the picture.
TEST(RenderToolRuns, TurnKeysShowTheFrameThatReadsTheLast) {
  test::TempDir dir;
  const std::string room = (kRooms / "mixed.txt").string();
  // The unturned picture guards against a false pass: if both commands ignored the keys, their
  // pictures would agree but would also equal this one.
  ASSERT_EQ(Render({room, (dir / "still.png").string()}).exitStatus, 0);
  for (const std::vector<std::string>& keys :
       {std::vector<std::string>{"Ins", "Left", "Left"},
        std::vector<std::string>{"up", "Right", "HOME", "PgDn", "Down"}}) {
    std::string turn, script;
    // Key i is pressed in frame i + 1. "Ins", "Left", "Left" become the option value "Ins Left
    // Left" and the script lines "1 key Ins", "2 key Left", "3 key Left".
    for (size_t i = 0; i < keys.size(); ++i) {
      turn += (i ? " " : "") + keys[i];
      script += std::to_string(i + 1) + " key " + keys[i] + "\n";
    }
    SCOPED_TRACE(turn);
    // Same frame number as the last key: with three keys the shot is "3 shot", in the frame that
    // reads the third.
    script += std::to_string(keys.size()) + " shot " + (dir / "play.png").string() + "\n";
    dir.Write("script.txt", script);
    // One frame more than there are keys, so the run passes the shot and then ends without an Esc
    // in the script.
    const test::ProgramResult play = test::RunProgram(
        test::PlayProgram("qroomtool"),
        {"play", room, "--no-mouse", "--frame-time", "0", "--max-frames",
         std::to_string(keys.size() + 1), "--script", (dir / "script.txt").string()},
        QRK_PLAY_DIR);
    ASSERT_TRUE(dir.Exists("play.png")) << play.err;
    const test::ProgramResult r = Render({room, (dir / "turned.png").string(), "--turn", turn});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const IndexedImage turned = ReadPicture(dir / "turned.png");
    EXPECT_EQ(turned.pixels, ReadPicture(dir / "play.png").pixels);
    EXPECT_NE(turned.pixels, ReadPicture(dir / "still.png").pixels);
    // Otherwise the next set of keys could pass the existence check above with this set's picture.
    std::filesystem::remove(dir / "play.png");
  }
}

// Status 2 stands for a wrong command line, 1 for a file that is missing, malformed or cannot be
// written. All cases share one directory, so an out.png left by one would fail the later ones too.
TEST(RenderToolRuns, BadInputIsReportedAndWritesNothing) {
  test::TempDir dir;
  dir.Write("bad.txt", "a name\r\nnot a number\r\n");
  const std::string out = (dir / "out.png").string();
  const std::string room = (kRooms / "shell.txt").string();
  struct Case {
    std::vector<std::string> args;
    bool inPlayDir;
    int status;
    std::string message;
  } const cases[] = {
      {{}, true, 2, "qroomtool render: a room file and a picture file are needed"},
      {{room}, true, 2, "qroomtool render: a room file and a picture file are needed"},
      {{room, out, "--seed"}, true, 2, "qroomtool render: --seed needs a value"},
      {{room, out, "--seed", "-3"}, true, 2, "qroomtool render: --seed takes a whole number"},
      {{room, out, "--fast"}, true, 2, "qroomtool render: unknown option --fast"},
      {{room, out, "--turn"}, true, 2, "qroomtool render: --turn needs its keys"},
      {{room, out, "--turn", "Left Esc"}, true, 2, "qroomtool render: --turn takes the turn keys"},
      {{room, out, "--turn", "Left 2"}, true, 2, "qroomtool render: --turn takes the turn keys"},
      {{room, out, "--turn", "Left F1"}, true, 2, "qroomtool render: --turn takes the turn keys"},
      {{room, out, "extra"}, true, 2, "qroomtool render: one room file and one picture"},
      {{(dir / "none.txt").string(), out},
       true,
       1,
       "qroomtool render: " + (dir / "none.txt").string() + " not found"},
      {{(dir / "bad.txt").string(), out}, true, 1, "qroomtool render: Invalid roomfile"},
      {{room, out}, false, 1, "qroomtool render: sprites.csp not found in the current directory"},
      {{room, (dir / "no/such/dir.png").string()},
       true,
       1,
       "qroomtool render: " + (dir / "no/such/dir.png").string()},
  };
  for (const Case& c : cases) {
    // The temporary directory holds no sprites.csp, which is what the one case run there relies
    // on.
    const test::ProgramResult r = c.inPlayDir ? Render(c.args) : Render(c.args, dir.path());
    EXPECT_EQ(r.exitStatus, c.status) << c.message;
    // rfind from position 0 can match only at the start, so the message must open the error output
    // but may be followed by more, such as a reason.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_FALSE(dir.Exists("out.png")) << c.message;
  }
}

}  // namespace
}  // namespace qrk
