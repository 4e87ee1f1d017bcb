#include "platform/png/page_png.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>

#include "display/palette.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

// Seven shares no factor with 256, so every 320-pixel row holds all 256 indices. Adding the row
// number makes each row start 193 further on, modulo 256, so no two of the 200 rows are alike and
// a swapped or repeated row would show.
std::vector<uint8_t> EveryIndexPage() {
  std::vector<uint8_t> page(64000);
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7 + i / 320);
  return page;
}

// The file's chunks checked by zlib's own CRC-32, and its image data
// unpacked by zlib's uncompress, which checks the Adler-32: the rows with
// their filter bytes. Returns the first byte of the deflate stream too.
struct Unpacked {
  std::vector<uint8_t> raw;
  uint8_t firstBlockByte = 0;
  size_t dataBytes = 0;
};

Unpacked UnpackWithZlib(const std::vector<uint8_t>& png) {
  Unpacked u;
  std::vector<uint8_t> data;
  size_t expected = 0;
  auto be32 = [&](size_t at) {
    return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 |
           png[at + 3];
  };
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  std::vector<std::string> types;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = be32(at);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    types.push_back(type);
    EXPECT_LE(at + 12 + length, png.size());
    const uLong crc = crc32(0, png.data() + at + 4, length + 4);
    EXPECT_EQ(be32(at + 8 + length), crc) << type;
    if (type == "IHDR") expected = size_t{be32(at + 8) + 1} * be32(at + 12);
    if (type == "IDAT")
      data.insert(data.end(), png.begin() + at + 8, png.begin() + at + 8 + length);
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  u.raw.resize(expected + 1);
  uLongf size = u.raw.size();
  EXPECT_EQ(uncompress(u.raw.data(), &size, data.data(), data.size()), Z_OK);
  u.raw.resize(size);
  u.firstBlockByte = data.size() > 2 ? data[2] : 0;
  u.dataBytes = data.size();
  return u;
}

std::vector<uint8_t> Filtered(const std::vector<uint8_t>& pixels, int width) {
  std::vector<uint8_t> raw;
  for (size_t at = 0; at < pixels.size(); at += width) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels.begin() + at, pixels.begin() + at + width);
  }
  return raw;
}

// What zlib makes of the same rows with run-length matches: the size to
// stay near.
size_t ZlibRunLengthBytes(const std::vector<uint8_t>& raw) {
  z_stream z{};
  deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE);
  std::vector<uint8_t> out(deflateBound(&z, raw.size()));
  z.next_in = const_cast<uint8_t*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  const size_t bytes = z.total_out;
  deflateEnd(&z);
  return bytes;
}

enum class Block { kStored = 0, kFixed = 1, kDynamic = 2 };

struct Picture {
  const char* name;
  int width, height;
  std::vector<uint8_t> pixels;
  Block block;
};

std::vector<Picture> Pictures() {
  std::mt19937 random(5);
  std::vector<Picture> pictures;
  auto add = [&](const char* name, int width, int height, Block block, auto pixel) {
    Picture p{name, width, height, std::vector<uint8_t>(size_t(width) * height), block};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) p.pixels[size_t(y) * width + x] = pixel(x, y);
    pictures.push_back(std::move(p));
  };
  add("one colour, one run across the rows", 320, 200, Block::kDynamic,
      [](int, int) { return 17; });
  add("black, a copy of no row", 320, 200, Block::kDynamic,
      [](int x, int y) { return x == y ? 3 : 0; });
  add("noise", 320, 410, Block::kStored,  // over 65535 bytes: three stored blocks
      [&](int, int) { return static_cast<uint8_t>(random()); });
  // Runs across row ends (the filter byte breaks only runs of other
  // values than 0), and of 258, 259, 260 and 261 bytes.
  add("runs across rows and of the longest matches", 97, 31, Block::kDynamic, [](int x, int y) {
    const int at = y * 97 + x;
    return static_cast<uint8_t>(at < 258    ? 0
                                : at < 517  ? 5
                                : at < 777  ? 0
                                : at < 1038 ? 9
                                            : at / 40 % 3);
  });
  add("width 1", 1, 300, Block::kDynamic, [](int, int y) { return y / 7 % 2 ? 0 : 200; });
  add("a dot", 1, 1, Block::kFixed, [](int, int) { return 9; });
  add("rows repeating in turns", 40, 90, Block::kDynamic,
      [](int x, int y) { return static_cast<uint8_t>(y / 10 % 2 ? x / 3 : 255); });
  // Bytes as often as the powers of 2, never two alike side by side nor a
  // row like the one above (an odd width), which would want codes of up to
  // 18 bits: cut to 15.
  std::vector<uint32_t> left;
  for (uint32_t count = 1; left.size() < 18; count *= 2) left.push_back(count);
  std::vector<uint8_t> skewed;
  for (size_t previous = left.size(); skewed.size() < (1u << 18) - 1;) {
    size_t most = previous == 0 ? 1 : 0;
    for (size_t v = 0; v < left.size(); ++v)
      if (v != previous && left[v] > left[most]) most = v;
    --left[most];
    skewed.push_back(static_cast<uint8_t>(1 + 10 * most));
    previous = most;
  }
  add("bytes as often as the powers of 2", 2047, 129, Block::kDynamic, [&](int x, int y) {
    const size_t at = size_t(y) * 2047 + x;
    return at < skewed.size() ? skewed[at] : 0;
  });
  return pictures;
}

TEST(PagePng, PicturesReadBackThroughLibpngAndZlib) {
  test::TempDir dir;
  for (const Picture& p : Pictures()) {
    SCOPED_TRACE(p.name);
    const std::vector<uint8_t> png =
        EncodeIndexedPng(p.pixels.data(), p.width, p.height, GamePalette);
    const Unpacked u = UnpackWithZlib(png);
    const std::vector<uint8_t> raw = Filtered(p.pixels, p.width);
    EXPECT_TRUE(u.raw == raw);
    EXPECT_EQ(u.firstBlockByte >> 1 & 3, static_cast<int>(p.block));

    dir.Write("p.png", png);
    IndexedImage image;
    std::string error;
    ASSERT_TRUE(ReadIndexedPng((dir / "p.png").string(), image, error)) << error;
    EXPECT_EQ(image.width, p.width);
    EXPECT_TRUE(image.pixels == p.pixels);
  }
}

// Real pages, the first frames of rooms: as small as zlib's run-length
// matches make them, and unpacked by zlib to the same rows.
TEST(PagePng, RealPagesAreAsSmallAsZlibMakesThem) {
  for (const char* name : {"dense", "mixed", "shell"}) {
    SCOPED_TRACE(name);
    IndexedImage page;
    std::string error;
    ASSERT_TRUE(ReadIndexedPng(std::string(QRK_SOURCE_DIR "/tests/render/golden/") + name + ".png",
                               page, error))
        << error;
    const std::vector<uint8_t> png =
        EncodeIndexedPng(page.pixels.data(), page.width, page.height, GamePalette);
    const Unpacked u = UnpackWithZlib(png);
    const std::vector<uint8_t> raw = Filtered(page.pixels, page.width);
    EXPECT_TRUE(u.raw == raw);
    EXPECT_EQ(u.firstBlockByte >> 1 & 3, static_cast<int>(Block::kDynamic));
    EXPECT_LE(u.dataBytes, ZlibRunLengthBytes(raw) * 101 / 100);
  }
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
  // Levels scale to the nearest whole number: 32 gives 129.52 and so 130.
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
  // Too small for this page, so the write fails partway. Just the soft limit is lowered, which
  // lets the process raise it again afterwards.
  small.rlim_cur = 1000;
  // By default a write past the limit raises a signal that ends the process; with it ignored, the
  // write returns an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WritePagePng((dir / "a.png").string(), page.data(), GamePalette, error);
  // The limit holds for the whole process, so it is lifted before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(dir.Read("a.png"), before);
  // A single entry means that no temporary file was left beside the picture.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PagePng, DamagedPicturesAreRefused) {
  test::TempDir dir;
  const std::vector<uint8_t> page = EveryIndexPage();
  std::string error;
  ASSERT_TRUE(WritePagePng((dir / "good.png").string(), page.data(), GamePalette, error));
  std::vector<uint8_t> bytes = dir.Read("good.png");
  // The first half still begins like a proper PNG, so the reader has to notice the missing data.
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
