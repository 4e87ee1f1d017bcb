// qroomtool sprites: the contact sheet shows every sprite of the archive,
// and a missing, damaged or oversized archive gives a message, never a
// crash or a half-written picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "pack/pack_smallest.h"
#include "pack/sprite_offsets.h"
#include "platform/png/page_png.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/spritegen/sprite_sheets.h"

namespace qrk {
namespace {

const std::filesystem::path kArchive = std::filesystem::path(QRK_PLAY_DIR) / "sprites.csp";

// The subcommand is put in front of args, so an empty list runs the tool with no picture name,
// which the usage case needs.
test::ProgramResult Sprites(const test::TempDir& dir, std::vector<std::string> args = {"out.png"}) {
  args.insert(args.begin(), "sprites");
  return test::RunProgram(test::PlayProgram("qroomtool"), args, dir.path());
}

// An archive built from the generator's sheets, with the ball sheet given.
std::vector<uint8_t> ArchiveWithBallSheet(const std::vector<uint8_t>& ballSheet) {
  // The packed blocks start after 61 filler bytes and follow one another directly. Their order,
  // ball, panel, item, glyph, is the one in which the archive is read, so the add calls must not
  // be swapped.
  std::vector<uint8_t> bytes(61, 'x');
  auto add = [&](const std::vector<uint8_t>& sheet) {
    const std::vector<uint8_t> block = PackBlock(sheet.data(), sheet.size());
    bytes.insert(bytes.end(), block.begin(), block.end());
  };
  add(ballSheet);
  add(art::BuildPanelSheet().bytes);
  add(art::BuildItemSheet().bytes);
  add(art::BuildGlyphSheet().bytes);
  return bytes;
}

TEST(ContactSheet, ShowsEveryColourOfEverySheet) {
  test::TempDir dir;
  std::filesystem::copy_file(kArchive, dir / "sprites.csp");
  const test::ProgramResult run = Sprites(dir);
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out, "");

  IndexedImage image;
  std::string error;
  ASSERT_TRUE(ReadIndexedPng((dir / "out.png").string(), image, error)) << error;
  EXPECT_GT(image.width, 2 * 320);
  EXPECT_GT(image.height, 2 * 200);
  // The PNG keeps palette indices, so sheet bytes can be compared with its pixels directly. The
  // test asks whether a colour occurs somewhere in the picture, not where.
  const std::set<uint8_t> shown(image.pixels.begin(), image.pixels.end());
  for (const auto& sheet : {art::BuildBallSheet(), art::BuildPanelSheet(), art::BuildItemSheet(),
                            art::BuildGlyphSheet()}) {
    // The generator's records follow one another without gaps.
    for (size_t at = 0; at + 4 <= sheet.bytes.size();) {
      // A record is a width and a height, each two bytes with the low byte first, then one byte
      // per pixel. The bytes 2 0 2 0 give n = 4, so the next record starts 8 bytes further on.
      const size_t n = static_cast<size_t>(sheet.bytes[at] | sheet.bytes[at + 1] << 8) *
                       (sheet.bytes[at + 2] | sheet.bytes[at + 3] << 8);
      for (size_t i = at + 4; i < at + 4 + n; ++i) {
        const uint8_t p = sheet.bytes[i];
        EXPECT_TRUE(p == 1 || shown.count(p)) << "colour " << int(p) << " is not on the sheet";
      }
      at += 4 + n;
    }
  }
}

TEST(ContactSheet, ExplainsWhatIsWrongAndWritesNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int exitStatus;
    const char* message;
  };
  const std::vector<uint8_t> archive = test::ReadFileBytes(kArchive);
  const Case cases[] = {
      {"no archive", {"out.png"}, 1, "no sprites.csp"},
      {"truncated", {"out.png"}, 1, "sprites.csp cannot be read"},
      {"no picture named", {}, 2, "Usage: qroomtool sprites OUT.png"},
      {"picture cannot be written", {"missing/out.png"}, 1, "qroomtool sprites:"},
  };
  for (const Case& c : cases) {
    // A new directory for each case keeps an archive or picture from an earlier case out of the
    // checks.
    test::TempDir dir;
    // The what text also selects the setup: these two names change the archive, and other cases
    // get it whole. Renaming a case here without the table would alter what it tests. The
    // std::string makes this a comparison of text rather than of pointers.
    if (std::string(c.what) == "truncated") {
      dir.Write("sprites.csp", std::vector<uint8_t>(archive.begin(), archive.begin() + 500));
    } else if (std::string(c.what) != "no archive") {
      dir.Write("sprites.csp", archive);
    }
    const test::ProgramResult run = Sprites(dir, c.args);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    EXPECT_FALSE(dir.Exists("out.png")) << c.what;
  }
}

TEST(ContactSheet, LeavesOutASpriteTooLargeForItsPage) {
  // Ball 1 made 320 x 37, wider than a page; the records it covers read as
  // 0 x 0, so the loader takes the sheet.
  std::vector<uint8_t> ball = art::BuildBallSheet().bytes;
  // Zeroes everything ahead of ball 32's record, which stays intact. The sheet keeps its length,
  // so its unpacked size is still the expected one.
  std::fill(ball.begin(), ball.begin() + BallSpriteOffsets[31], 0);
  // 320 is 0x0140, stored as 0x40 then 1. The height's high byte is already 0 from the fill.
  ball[0] = 320 & 0xFF, ball[1] = 320 >> 8, ball[2] = 37;
  test::TempDir dir;
  dir.Write("sprites.csp", ArchiveWithBallSheet(ball));
  const test::ProgramResult run = Sprites(dir);
  // Leaving a sprite out is not a failure: the status stays 0, the note goes to standard output
  // and the picture is still written.
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_NE(run.out.find("1 sprites or samples too large for their page were left out"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(dir.Exists("out.png"));
}

}  // namespace
}  // namespace qrk
