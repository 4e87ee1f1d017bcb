#include "platform/png/page_png.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "display/palette.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

std::vector<uint8_t> EveryIndexPage() {
  std::vector<uint8_t> page(64000);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7 + i / 320);
  return page;
}

TEST(PagePng, KeepsEveryPaletteIndexAndScalesTheLevels) {
  test::TempDir dir;
  const std::vector<uint8_t> page = EveryIndexPage();
  std::string error;
  ASSERT_TRUE(WritePagePng((dir / "frame.png").string(), page.data(), GamePalette, error)) << error;

  IndexedImage image;
  ASSERT_TRUE(ReadIndexedPng((dir / "frame.png").string(), image, error)) << error;
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  EXPECT_EQ(image.pixels, page);
  ASSERT_EQ(image.palette.size(), 256u);
  EXPECT_EQ(image.palette[1], (std::array<uint8_t, 3>{255, 130, 0}));  // 63 32 0
  EXPECT_EQ(image.palette[248], (std::array<uint8_t, 3>{146, 146, 146}));
  EXPECT_EQ(image.palette[0], (std::array<uint8_t, 3>{0, 0, 0}));
  for (int level = 0; level < 64; ++level)
    EXPECT_EQ(DacLevelTo8Bit(level), static_cast<int>(level * 255.0 / 63.0 + 0.5)) << level;
}

TEST(PagePng, OtherSizesForSheetsOfSprites) {
  const uint8_t pixels[] = {0, 1, 2, 3, 4, 5};
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteIndexedPng((dir / "s.png").string(), pixels, 3, 2, GamePalette, error));
  IndexedImage image;
  ASSERT_TRUE(ReadIndexedPng((dir / "s.png").string(), image, error)) << error;
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.pixels, std::vector<uint8_t>(pixels, pixels + 6));
  EXPECT_FALSE(WriteIndexedPng((dir / "none.png").string(), pixels, 0, 2, GamePalette, error));
  EXPECT_FALSE(dir.Exists("none.png"));
}

// The picture is written as every file for the user is: a link planted at
// any name it might write beside the target (this process's id in it) is
// neither followed nor left as the picture.
TEST(PagePng, ALinkPlantedBesideIsNotFollowed) {
  test::TempDir dir;
  dir.Write("victim", "not to be touched");
  const std::string pid = std::to_string(getpid());
  for (const std::string& beside : {"out.png." + pid + ".tmp", "out.png." + pid + ".part"}) {
    std::filesystem::create_symlink(dir / "victim", dir / beside);
  }
  const std::vector<uint8_t> page = EveryIndexPage();
  std::string error;
  ASSERT_TRUE(WritePagePng((dir / "out.png").string(), page.data(), GamePalette, error)) << error;
  const std::vector<uint8_t> victim = dir.Read("victim");
  EXPECT_EQ(std::string(victim.begin(), victim.end()), "not to be touched");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "out.png"));
  IndexedImage image;
  EXPECT_TRUE(ReadIndexedPng((dir / "out.png").string(), image, error)) << error;
  EXPECT_EQ(image.pixels, page);
}

TEST(PagePng, FailuresLeaveNoFileAndSayWhy) {
  test::TempDir dir;
  const std::vector<uint8_t> page = EveryIndexPage();
  std::string error;
  const std::string missing = (dir / "no-such-dir" / "frame.png").string();
  EXPECT_FALSE(WritePagePng(missing, page.data(), GamePalette, error));
  EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;

  // A write cut short (here by a file size limit) leaves the earlier
  // picture as it was and no part of the new one.
  const uint8_t dot[] = {9};
  ASSERT_TRUE(WriteIndexedPng((dir / "a.png").string(), dot, 1, 1, GamePalette, error));
  const std::vector<uint8_t> before = dir.Read("a.png");
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 1000;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WritePagePng((dir / "a.png").string(), page.data(), GamePalette, error);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(dir.Read("a.png"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PagePng, DamagedPicturesAreRefused) {
  test::TempDir dir;
  const std::vector<uint8_t> page = EveryIndexPage();
  std::string error;
  ASSERT_TRUE(WritePagePng((dir / "good.png").string(), page.data(), GamePalette, error));
  std::vector<uint8_t> bytes = dir.Read("good.png");
  bytes.resize(bytes.size() / 2);
  dir.Write("half.png", bytes);
  dir.Write("text.png", "this is no picture");
  IndexedImage image;
  for (const char* name : {"half.png", "text.png", "absent.png"}) {
    error.clear();
    EXPECT_FALSE(ReadIndexedPng((dir / name).string(), image, error)) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  EXPECT_EQ(image.width, 0);  // untouched by the failures
}

}  // namespace
}  // namespace qrk
