// The sprite archive the build writes: the game's loader takes it, every
// record fills its slot with the size the game draws it at, and only the
// colours the game can show each sheet in are used.
#include "tools/spritegen/sprite_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "display/sprites.h"
#include "pack/packed_block.h"
#include "pack/sprite_archive.h"
#include "pack/sprite_offsets.h"
#include "pack/transparent_colour.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

const std::filesystem::path kArchive = std::filesystem::path(QRK_PLAY_DIR) / "sprites.csp";

// The archive is loaded once for the whole suite and the tests only read the banks. The load
// result is kept in status_ rather than checked during setup, so each test has to assert it before
// touching banks_.
class BuiltArchive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    banks_ = new SpriteBanks;
    status_ = TryLoadSprites(*banks_, kArchive.c_str());
  }
  static void TearDownTestSuite() {
    FreeSpriteBanks(*banks_);
    delete banks_;
  }
  static SpriteBanks* banks_;
  static IoStatus status_;
};
SpriteBanks* BuiltArchive::banks_ = nullptr;
IoStatus BuiltArchive::status_;

// The bank is held by reference, so a view must not outlive the SpriteBanks it was made from.
struct SheetView {
  const char* name;
  const AlignedBlock& bank;
  size_t size;
  std::vector<uint16_t> offsets;  // each record once, in order
};

// Several table entries may share one record. The set drops the repeats and sorts the rest, so {8,
// 0, 8} becomes {0, 8}; the slot check needs that order, as it takes the next entry for the end of
// a record.
std::vector<uint16_t> Distinct(std::span<const uint16_t> offsets) {
  std::set<uint16_t> s(offsets.begin(), offsets.end());
  return {s.begin(), s.end()};
}

std::vector<SheetView> Sheets(const SpriteBanks& b) {
  return {{"ball", b.ballSheet, kBallSheetSize, Distinct(BallSpriteOffsets)},
          {"panel", b.panelSheet, kPanelSheetSize, Distinct(PanelSpriteOffsets)},
          {"item", b.itemSheet, kItemSheetSize, Distinct(ItemSpriteOffsets)},
          {"glyph", b.glyphSheet, kGlyphSheetSize, Distinct(GlyphSpriteOffsets)}};
}

std::vector<uint8_t> Pixels(const SpriteRecord& s) {
  return {s.pixels, s.pixels + static_cast<size_t>(s.width) * s.height};
}

TEST_F(BuiltArchive, LoadsWithTheGamesLoaderAndHoldsFourWholeSheets) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  const std::vector<uint8_t> file = test::ReadFileBytes(kArchive);
  // Walks the file block by block: past the preamble, then each time over a header and the stored
  // bytes it announces. The sizes are listed in file order, so a swapped sheet shows up as a wrong
  // unpacked size.
  size_t at = kSpritePreambleSize;
  for (const size_t size : {kBallSheetSize, kPanelSheetSize, kItemSheetSize, kGlyphSheetSize}) {
    ASSERT_LE(at + kPackedHeaderSize, file.size());
    const PackedHeader h = DecodePackedHeader(file.data() + at);
    EXPECT_EQ(h.unpackedSize, size);
    EXPECT_LT(h.storedSize, size) << "a sheet of drawings always packs smaller";
    at += kPackedHeaderSize + h.storedSize;
  }
  EXPECT_EQ(at, file.size()) << "nothing follows the fourth sheet";
}

TEST_F(BuiltArchive, EveryRecordFillsItsSlotExactly) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  for (const SheetView& sheet : Sheets(*banks_)) {
    for (size_t i = 0; i < sheet.offsets.size(); ++i) {
      // A slot ends where the next distinct record starts, or at the end of the sheet for the last
      // one. A 2 x 2 record at 0 takes 4 + 4 bytes, so the next must be at 8.
      const size_t end = i + 1 < sheet.offsets.size() ? sheet.offsets[i + 1] : sheet.size;
      const SpriteRecord s = ReadSpriteRecord(sheet.bank, sheet.offsets[i]);
      EXPECT_EQ(sheet.offsets[i] + 4 + s.width * s.height, end)
          << sheet.name << " record at " << sheet.offsets[i] << " is " << s.width << " x "
          << s.height;
    }
  }
}

TEST_F(BuiltArchive, SpritesHaveTheSizesTheGameDrawsThemAt) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  // Ball and item sprites are numbered by height: sprite n is n pixels tall and sits at index n -
  // 1.
  for (int n = 1; n <= 32; ++n) {
    EXPECT_EQ(ReadSpriteRecord(banks_->ballSheet, BallSpriteOffsets[n - 1]).height, n);
  }
  for (int n = 1; n <= 16; ++n) {
    EXPECT_EQ(ReadSpriteRecord(banks_->itemSheet, ItemSpriteOffsets[n - 1]).height, n);
  }
  const SpriteRecord ball6 = ReadSpriteRecord(banks_->ballSheet, BallSpriteOffsets[5]);
  const SpriteRecord ball32 = ReadSpriteRecord(banks_->ballSheet, BallSpriteOffsets[31]);
  EXPECT_EQ(ball6.width, 7);
  EXPECT_EQ(ball32.width, 38);

  struct Size {
    int first, last, width, height;
  };
  // First and last are both included, and the ranges join up to cover panel sprites 0 to 23
  // without a gap.
  const Size panel[] = {{0, 1, 16, 12},   {2, 3, 12, 16},   {4, 5, 16, 16},   {6, 11, 36, 19},
                        {12, 12, 36, 21}, {13, 19, 36, 19}, {20, 20, 39, 27}, {21, 21, 33, 23},
                        {22, 22, 56, 38}, {23, 23, 30, 15}};
  for (const Size& s : panel) {
    for (int n = s.first; n <= s.last; ++n) {
      const SpriteRecord r = ReadSpriteRecord(banks_->panelSheet, PanelSpriteOffsets[n]);
      EXPECT_EQ(r.width, s.width) << "panel sprite " << n;
      EXPECT_EQ(r.height, s.height) << "panel sprite " << n;
    }
  }

  for (int ch = '!'; ch <= 'Z'; ++ch) {
    const SpriteRecord g = ReadSpriteRecord(banks_->glyphSheet, GlyphSpriteOffsets[ch]);
    // Glyphs are looked up by character code. Characters whose offset is 0 share the record there,
    // so they are expected at its width of 6. This is tested before the special widths of 1 and ?.
    const bool narrow = ch == 'I' || ch == ':' || ch == '!' || GlyphSpriteOffsets[ch] == 0;
    const int width = narrow ? 6 : ch == '1' ? 11 : ch == '?' ? 14 : 16;
    EXPECT_EQ(g.width, width) << "glyph " << static_cast<char>(ch);
    EXPECT_EQ(g.height, 18) << "glyph " << static_cast<char>(ch);
  }
}

TEST_F(BuiltArchive, SpritesUseOnlyColoursTheirTintsCanShow) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  // Accepts 0, 1 and 248 to 255.
  auto tintBase = [](uint8_t p) { return p <= 1 || p >= 248; };
  for (int n = 1; n <= 16; ++n) {
    const auto px = Pixels(ReadSpriteRecord(banks_->itemSheet, ItemSpriteOffsets[n - 1]));
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), tintBase)) << "item " << n;
  }
  for (const uint16_t offset : Distinct(GlyphSpriteOffsets)) {
    const auto px = Pixels(ReadSpriteRecord(banks_->glyphSheet, offset));
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), tintBase)) << "glyph at " << offset;
  }
  // The panel shows a hovered arrow two groups up and a turning one four:
  // a colour must not run past the end of the palette or out of group 0.
  for (int n = 0; n <= 5; ++n) {
    for (const uint8_t p : Pixels(ReadSpriteRecord(banks_->panelSheet, PanelSpriteOffsets[n]))) {
      // Groups are 8 colours wide, so four groups up adds 32 and also covers the shift by two. The
      // highest colour allowed is 223, which lands on 255; 224 would give 256. The sum is an int,
      // so it cannot wrap round and pass.
      EXPECT_TRUE(p <= 1 || (p >= 8 && p + 32 <= 255)) << "arrow " << n << " colour " << int(p);
    }
  }
}

TEST_F(BuiltArchive, EverySpriteShowsAPictureAndEveryFigureFrameItsOwn) {
  ASSERT_TRUE(status_.ok()) << status_.detail;
  for (const SheetView& sheet : Sheets(*banks_)) {
    for (const uint16_t offset : sheet.offsets) {
      const auto px = Pixels(ReadSpriteRecord(sheet.bank, offset));
      EXPECT_TRUE(
          std::any_of(px.begin(), px.end(), [](uint8_t p) { return p != kTransparentColour; }))
          << sheet.name << " record at " << offset << " is all transparent";
    }
  }
  // Two frames with equal pixels would merge into one entry, so fewer than 14 entries for sprites
  // 6 to 19 means a duplicate drawing.
  std::set<std::vector<uint8_t>> frames;
  for (int n = 6; n <= 19; ++n) {
    frames.insert(Pixels(ReadSpriteRecord(banks_->panelSheet, PanelSpriteOffsets[n])));
  }
  EXPECT_EQ(frames.size(), 14u);
}

TEST(SpriteGenerator, GivesTheSameBytesEveryTimeAndTheBuildsFileIsCurrent) {
  const art::Archive a = art::BuildSpriteArchive();
  ASSERT_TRUE(a.error.empty()) << a.error;
  // Building twice catches output that varies between runs. The next check compares with the file
  // in the play directory, so it fails if the generator has changed and that file has not been
  // built again. The program run below must write the same bytes as the library call.
  EXPECT_EQ(a.bytes, art::BuildSpriteArchive().bytes);
  EXPECT_EQ(a.bytes, test::ReadFileBytes(kArchive));

  test::TempDir dir;
  const test::ProgramResult run =
      test::RunProgram(QRK_SPRITEGEN, {(dir / "sprites.csp").string()}, dir.path());
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(dir.Read("sprites.csp"), a.bytes);
}

TEST(SpriteGenerator, LeavesNothingBehindWhenItCannotWrite) {
  test::TempDir dir;
  const test::ProgramResult run =
      test::RunProgram(QRK_SPRITEGEN, {(dir / "missing" / "sprites.csp").string()}, dir.path());
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
  // The missing folder must not have been created either, nor any partial file left in its parent.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace qrk
