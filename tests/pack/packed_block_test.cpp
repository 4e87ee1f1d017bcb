/*
 * Checks three things about blocks made of a small header followed by stored bytes: they read
 * back, ties between packings are settled in a fixed order, and damage is reported. The read-back
 * test writes blocks end to end into one file and reads them in sequence through one open handle,
 * so a read that took too much or too little would spoil the next header. The tie test runs the
 * codecs directly and compares their lengths with the choice made. The damage test joins headers
 * to stored bytes that contradict them.
 */
#include "pack/packed_block.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "pack/lzw_codec.h"
#include "pack/pack_smallest.h"
#include "pack/rle_codec.h"
#include "platform/run_time_error.h"
#include "tests/support/temp_dir.h"

namespace qrk {
namespace {

using Bytes = std::vector<uint8_t>;

// The pattern repeats after 105 bytes, which suits LZW. It starts 40, 0, 0, 40, 0, 0, 40, 1, 1,
// 41: equal neighbours come at most in pairs, so run-length packing gains nothing.
Bytes Sample(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i / 7) % 5 + (i % 3 == 0) * 40);
  return b;
}

TEST(PackedHeader, LayoutIsLittleEndianWithZeroReservedWords) {
  uint8_t raw[kPackedHeaderSize];
  // 704 is 0x02C0 and is stored as C0 02. The two bytes behind each size are the reserved ones.
  EncodePackedHeader({704, 0x1234, 3}, raw);
  EXPECT_EQ(Bytes(raw, raw + 10), (Bytes{0xC0, 0x02, 0, 0, 0x34, 0x12, 0, 0, 3, 0}));
  raw[2] = raw[3] = raw[6] = raw[7] = 0xFF;  // ignored on reading
  EXPECT_EQ(DecodePackedHeader(raw), (PackedHeader{704, 0x1234, 3}));
}

TEST(PackBlock, EveryChosenPackingReadsBack) {
  std::mt19937 random(3);
  Bytes noise(704), runs, pattern(704);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
  while (runs.size() < 704)
    runs.insert(runs.end(), 2 + random() % 60, static_cast<uint8_t>(random()));
  runs.resize(704);
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>("abcdefgh"[i % 8]);
  struct Case {
    Bytes in;
    uint16_t method;
  };
  // The 704 zeros go through both codecs: run-length packing leaves 12 bytes, five runs of 127 and
  // one of 69, and LZW shortens those again.
  const Case cases[] = {
      {Bytes{1, 2, 3}, 0},
      {noise, 0},
      {runs, kMethodRle},
      {pattern, kMethodLzw},
      {Bytes(704, 0), kMethodRle | kMethodLzw},
      {Sample(16514), kMethodLzw},
  };
  Bytes file;
  for (const Case& c : cases) {
    const Bytes block = PackBlock(c.in.data(), c.in.size());
    file.insert(file.end(), block.begin(), block.end());
  }
  test::TempDir dir;
  dir.Write("blocks", file);
  DosFile f;
  ASSERT_TRUE(f.Open((dir / "blocks").string(), DosFile::Mode::kRead).ok());
  for (const Case& c : cases) {
    // The five spare bytes let the last check of the loop show that decoding stops at the unpacked
    // size even where the area has room for more.
    Bytes out(c.in.size() + 5, 0xEE);
    PackedHeader h;
    ASSERT_TRUE(TryReadPackedBlock(f, out.data(), out.size(), h).ok());
    EXPECT_EQ(h.method, c.method);
    EXPECT_EQ(h.unpackedSize, c.in.size());
    EXPECT_EQ(h.method == 0, h.storedSize == c.in.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.in.size()), c.in);
    EXPECT_EQ(out[c.in.size()], 0xEE);
  }
  // Starts at 1 so that a call leaving it untouched would fail. Reaching the end of the file is an
  // ok status with nothing read.
  size_t got = 1;
  EXPECT_TRUE(f.ReadSome(file.data(), 1, got).ok());
  EXPECT_EQ(got, 0u) << "the file ends just behind the last block";
}

TEST(PackSmallest, EqualLengthsKeepTheEarlierPacking) {
  // Search small inputs for ties between run-length and LZW, and between LZW
  // and LZW over run-length.
  std::mt19937 random(7);
  bool tieRleLzw = false, tieLzwBoth = false;
  auto tables = std::make_unique<LzwEncoderTables>();
  for (int attempt = 0; attempt < 200000 && !(tieRleLzw && tieLzwBoth); ++attempt) {
    Bytes in(8 + random() % 40);
    const int alphabet = 1 + random() % 3;
    for (uint8_t& b : in) b = static_cast<uint8_t>(random() % 4 == 0 ? random() % alphabet : 0);
    Bytes rle(in.size()), lzw(in.size()), both(in.size());
    uint16_t rleLen = 0, lzwLen = 0, bothLen = 0, rleM = 0, lzwM = 0;
    RleEncode(rle.data(), in.data(), rleLen, in.size(), rleM);
    LzwEncode(lzw.data(), in.data(), *tables, lzwLen, in.size(), lzwM);
    // The second pass packs the run-length output, so bothM starts with the run-length bit and
    // reads 3 once LZW has added its own. Without a 3, bothLen is not compared.
    uint16_t bothM = rleM;
    if (rleM) LzwEncode(both.data(), rle.data(), *tables, bothLen, rleLen, bothM);
    const PackedData chosen = PackSmallest(in.data(), in.size());
    // If the double packing were shorter than the tied length it would win, so such inputs do not
    // count as ties.
    if (rleM && lzwM && rleLen == lzwLen && !(bothM == 3 && bothLen < rleLen)) {
      tieRleLzw = true;
      EXPECT_EQ(chosen.method, kMethodRle);
    }
    // Run-length packing must be absent or longer here; otherwise it would be chosen before either
    // of the tied packings.
    if (lzwM && bothM == 3 && lzwLen == bothLen && (!rleM || lzwLen < rleLen)) {
      tieLzwBoth = true;
      EXPECT_EQ(chosen.method, kMethodLzw);
    }
  }
  // Without these two checks, a search that met no tie would pass having tested nothing.
  EXPECT_TRUE(tieRleLzw);
  EXPECT_TRUE(tieLzwBoth);
}

struct DamagedCase {
  const char* what;
  Bytes block;
  size_t capacity;
};

// Writes h as given, without comparing it with stored, so a case can announce 8 stored bytes and
// supply 2.
Bytes Block(PackedHeader h, Bytes stored) {
  Bytes b(kPackedHeaderSize);
  EncodePackedHeader(h, b.data());
  b.insert(b.end(), stored.begin(), stored.end());
  return b;
}

TEST(TryReadPackedBlock, DamagedOrShortBlocksAreReadErrors) {
  // In "decodes long" the five bytes would fit the area of 10 but exceed the declared 4, so the
  // header's size is the limit too. In "no method bits" both sizes agree, yet method 4 has neither
  // codec bit and is not 0.
  const DamagedCase cases[] = {
      {"short header", Bytes{0xC0, 0x02, 0, 0}, 704},
      {"short stored bytes", Block({10, 8, kMethodRle}, {0x05, 0x41}), 10},
      {"short plain bytes", Block({10, 10, 0}, {1, 2, 3}), 10},
      {"larger than the area", Block({705, 2, kMethodRle}, {0x7F, 0}), 704},
      {"decodes short", Block({10, 2, kMethodRle}, {0x05, 0x41}), 10},
      {"decodes long", Block({4, 2, kMethodRle}, {0x05, 0x41}), 10},
      {"broken LZW", Block({4, 2, kMethodLzw}, {0xFF, 0xFF}), 10},
      {"broken LZW under run-length", Block({4, 2, kMethodRle | kMethodLzw}, {0xFF, 0xFF}), 10},
      {"no method bits", Block({4, 4, 4}, {1, 2, 3, 4}), 10},
  };
  test::TempDir dir;
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("block", c.block);
    DosFile f;
    ASSERT_TRUE(f.Open((dir / "block").string(), DosFile::Mode::kRead).ok());
    Bytes out(c.capacity + 1, 0xEE);
    PackedHeader h;
    const IoStatus status = TryReadPackedBlock(f, out.data(), c.capacity, h);
    EXPECT_EQ(status.code, kDiskReadError) << status.detail;
    EXPECT_EQ(out[c.capacity], 0xEE);
  }
}

}  // namespace
}  // namespace qrk
