#include "pack/sprite_archive.h"

#include <gtest/gtest.h>

#include <iostream>
#include <span>
#include <vector>

#include "pack/pack_smallest.h"
#include "pack/packed_block.h"
#include "pack/sprite_offsets.h"
#include "platform/machine.h"
#include "tests/support/recording_backend.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

// Error lines go to standard error too, where a death test can see them.
class ReportingBackend : public test::RecordingBackend {
 public:
  void ErrorLine(std::string_view line) override { std::cerr << line << "\n"; }
};

// A sheet of size bytes whose records at the given offsets are 1 x 1 in a
// colour of their own; the bytes between them are filler.
std::vector<uint8_t> Sheet(size_t size, std::span<const uint16_t> offsets, uint8_t seed) {
  std::vector<uint8_t> sheet(size);
  for (size_t i = 0; i < size; ++i) sheet[i] = static_cast<uint8_t>(seed + i / 7);
  for (size_t i = 0; i < offsets.size(); ++i) {
    uint8_t* at = sheet.data() + offsets[i];
    // Width and height are 16-bit words, low byte first, with one pixel behind them. They have to
    // be written after the filler, which would otherwise be taken for arbitrary dimensions and
    // could fail the loader's size check.
    at[0] = 1, at[1] = 0, at[2] = 1, at[3] = 0, at[4] = static_cast<uint8_t>(seed + i);
  }
  return sheet;
}

// The order is that of the blocks in an archive, and Expect and Damaged index by it: 0 ball, 1
// panel, 2 item, 3 glyph.
std::vector<std::vector<uint8_t>> Sheets() {
  return {Sheet(kBallSheetSize, BallSpriteOffsets, 10),
          Sheet(kPanelSheetSize, PanelSpriteOffsets, 50),
          Sheet(kItemSheetSize, ItemSpriteOffsets, 90),
          Sheet(kGlyphSheetSize, GlyphSpriteOffsets, 130)};
}

std::vector<uint8_t> PlainBlock(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> block(kPackedHeaderSize);
  // A plain block has method 0 and gives the same size twice. The size is cut to 16 bits, so data
  // must stay below 65536 bytes.
  const auto n = static_cast<uint16_t>(data.size());
  EncodePackedHeader(PackedHeader{n, n, 0}, block.data());
  block.insert(block.end(), data.begin(), data.end());
  return block;
}

std::vector<uint8_t> Archive(const std::vector<std::vector<uint8_t>>& blocks,
                             uint8_t preambleByte = 0) {
  std::vector<uint8_t> bytes(kSpritePreambleSize, preambleByte);
  for (const auto& b : blocks) bytes.insert(bytes.end(), b.begin(), b.end());
  return bytes;
}

// Copies a bank into a vector, so that a wrong length fails the comparison as well as wrong
// content.
std::vector<uint8_t> Bytes(const AlignedBlock& b) { return {b.data(), b.data() + b.size()}; }

class SpriteArchive : public ::testing::Test {
 protected:
  SpriteArchive() : machine_(backend_) {}
  std::string Path(const char* name = "sprites.csp") { return (dir_ / name).string(); }
  void Expect(const SpriteBanks& banks, const std::vector<std::vector<uint8_t>>& sheets) {
    EXPECT_EQ(Bytes(banks.ballSheet), sheets[0]);
    EXPECT_EQ(Bytes(banks.panelSheet), sheets[1]);
    EXPECT_EQ(Bytes(banks.itemSheet), sheets[2]);
    EXPECT_EQ(Bytes(banks.glyphSheet), sheets[3]);
  }

  test::TempDir dir_;
  // Must stay declared before machine_, which takes it in its constructor: members are initialised
  // in the order of declaration and destroyed in reverse.
  ReportingBackend backend_;
  Machine machine_;
};

TEST_F(SpriteArchive, LoadsPackedAndPlainBlocksWhateverThePreamble) {
  const auto sheets = Sheets();
  std::vector<std::vector<uint8_t>> blocks;
  for (const auto& s : sheets) blocks.push_back(PackBlock(s.data(), s.size()));
  // A plain block between packed ones shows that the method is taken from each block's own header.
  blocks[2] = PlainBlock(sheets[2]);
  std::vector<uint8_t> archive = Archive(blocks, 0xC3);
  archive.insert(archive.end(), 5000, 0x77);  // ignored after the fourth block
  dir_.Write("sprites.csp", archive);

  SpriteBanks banks;
  LoadSprites(machine_, banks, Path().c_str());
  Expect(banks, sheets);
  FreeSpriteBanks(banks);
  EXPECT_TRUE(banks.ballSheet.empty() && banks.panelSheet.empty() && banks.itemSheet.empty() &&
              banks.glyphSheet.empty());
}

TEST_F(SpriteArchive, ShortBlocksLeaveTheRestOfTheBankZero) {
  // Only the records up to the last one in use need to be stored.
  auto sheets = Sheets();
  std::vector<std::vector<uint8_t>> blocks;
  for (auto& s : sheets) {
    // The copy has to be made before the fill below, which turns the sheet into the expected bank:
    // the stored part followed by 40 zeros. The block's header gives the shorter size, and the
    // loader accepts it.
    std::vector<uint8_t> head(s.begin(), s.end() - 40);
    blocks.push_back(PlainBlock(head));
    std::fill(s.end() - 40, s.end(), 0);
  }
  // With the last 40 bytes gone, the records there read as 0 x 0.
  dir_.Write("sprites.csp", Archive(blocks));
  SpriteBanks banks;
  ASSERT_TRUE(TryLoadSprites(banks, Path().c_str()).ok());
  Expect(banks, sheets);
}

struct DamageCase {
  const char* name;
  int exitCode;
  const char* message;  // a regular expression for the error report
};

// Archives that are damaged in one way each.
std::vector<uint8_t> Damaged(const std::string& name) {
  auto sheets = Sheets();
  std::vector<std::vector<uint8_t>> blocks;
  for (const auto& s : sheets) blocks.push_back(PlainBlock(s));
  if (name == "truncated") {
    std::vector<uint8_t> a = Archive(blocks);
    a.erase(a.end() - 3000, a.end());
    return a;
  }
  if (name == "preamble only") return std::vector<uint8_t>(40, 0);
  if (name == "oversized block") {
    sheets[0].push_back(0);
    blocks[0] = PlainBlock(sheets[0]);
  }
  if (name == "ball record too large") {
    // Ball sprite 32 as 100 x 100: past the end of its sheet.
    uint8_t* at = sheets[0].data() + BallSpriteOffsets[31];
    at[0] = 100, at[2] = 100;
    blocks[0] = PlainBlock(sheets[0]);
  }
  if (name == "glyph record too large") {
    uint8_t* at = sheets[3].data() + GlyphSpriteOffsets['Z'];
    at[0] = 0xFF, at[1] = 0xFF, at[2] = 0xFF, at[3] = 0xFF;
    blocks[3] = PlainBlock(sheets[3]);
  }
  if (name == "broken stream") {
    // A run-length unit that reaches past the stored bytes.
    const uint8_t stream[] = {0x7F, 0x00, 0xFF, 0x01};
    std::vector<uint8_t> block(kPackedHeaderSize);
    EncodePackedHeader(PackedHeader{kItemSheetSize, sizeof stream, 1}, block.data());
    block.insert(block.end(), stream, stream + sizeof stream);
    blocks[2] = block;
  }
  return Archive(blocks);
}

TEST_F(SpriteArchive, DamagedArchivesEndWithTheErrorReport) {
  // This style starts the test program anew for each death test and runs this test again up to the
  // statement in question.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code is the runtime error number: 100 for damaged content as well as for missing
  // bytes, 2 for an absent file. The messages are patterns, hence the escaped parentheses.
  const DamageCase cases[] = {
      {"truncated", 100, "Runtime error 100: disk read error, .*sprites.csp: glyph sheet"},
      {"preamble only", 100, "Runtime error 100: .*sprites.csp: ball sheet"},
      {"oversized block", 100, "sprites.csp: ball sheet: .*13443"},
      {"ball record too large", 100,
       "sprites.csp: ball sheet: sprite 32 \\(at byte 12222\\) does not fit"},
      {"glyph record too large", 100, "glyph sheet: sprite 90 \\(at byte 10542\\) does not fit"},
      {"broken stream", 100, "sprites.csp: item sheet"},
  };
  for (const DamageCase& c : cases) {
    dir_.Write("sprites.csp", Damaged(c.name));
    SpriteBanks banks;
    EXPECT_EXIT(LoadSprites(machine_, banks, Path().c_str()), ::testing::ExitedWithCode(c.exitCode),
                c.message)
        << c.name;
  }
  SpriteBanks banks;
  EXPECT_EXIT(LoadSprites(machine_, banks, Path("absent.csp").c_str()),
              ::testing::ExitedWithCode(2), "Runtime error 2: file not found, .*absent.csp");
}

}  // namespace
}  // namespace qrk
