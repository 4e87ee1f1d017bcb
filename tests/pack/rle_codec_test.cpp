/*
 * Pins run-length streams byte for byte in both directions, then checks on generated data that
 * decoding undoes encoding. A control byte below 128 is followed by one value to repeat that many
 * times; one with the top bit set is followed by as many literal bytes as its low seven bits say.
 * RleEncode answers through two in-out arguments: bit 0 of the method word tells whether the data
 * became shorter, and the length is set if it did. RleDecode returns the number of bytes written
 * and a damage flag.
 */
#include "pack/rle_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qrk {
namespace {

using Bytes = std::vector<uint8_t>;

// Parentheses select the count constructor; braces would mean a list of two elements.
Bytes Repeat(size_t n, uint8_t v) { return Bytes(n, v); }

// Five runs of 127 zeros and one of 69: a zero-filled room record.
Bytes ZeroRecordStream() {
  Bytes s;
  for (int i = 0; i < 5; ++i) s.insert(s.end(), {0x7F, 0});
  s.insert(s.end(), {0x45, 0});
  return s;
}

struct RleCase {
  const char* what;
  Bytes input;
  bool packs;
  Bytes stream;
};

TEST(RleEncode, KnownStreams) {
  // A stream must be shorter than its input, not just as long: two equal bytes would take two
  // bytes and are refused. The six bytes with a pair in the middle would take 3 + 2 + 3 = 8.
  const RleCase cases[] = {
      {"run then literal", {0x41, 0x41, 0x41, 0x41, 0x41, 0x42}, true, {0x05, 0x41, 0x81, 0x42}},
      {"runs cut at 127", Repeat(300, 7), true, {0x7F, 7, 0x7F, 7, 0x2E, 7}},
      {"zero record", Repeat(704, 0), true, ZeroRecordStream()},
      {"a pair splits a literal and the whole is too long",
       {0x41, 0x42, 0x43, 0x43, 0x44, 0x45},
       false,
       {}},
      {"one byte", {9}, false, {}},
      {"two equal bytes", {9, 9}, false, {}},
      {"a literal stops before a pair",
       {1, 2, 3, 4, 5, 6, 7, 8, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       true,
       {0x87, 1, 2, 3, 4, 5, 6, 7, 0x02, 8, 0x0A, 0}},
      {"literal groups cut at 127",
       [] {
         Bytes b;
         for (int i = 0; i < 200; ++i) b.push_back(static_cast<uint8_t>(i));
         b.insert(b.end(), 100, 0xAA);
         return b;
       }(),
       true,
       [] {
         // The 200 literals become groups of 127 and 73, each behind its control byte. With the
         // final run that makes 1 + 127 + 1 + 73 + 2 = 204 bytes for 300.
         Bytes s{0xFF};
         for (int i = 0; i < 127; ++i) s.push_back(static_cast<uint8_t>(i));
         s.push_back(0x80 + 73);
         for (int i = 127; i < 200; ++i) s.push_back(static_cast<uint8_t>(i));
         s.insert(s.end(), {100, 0xAA});
         return s;
       }()},
  };
  for (const RleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The output is no larger than the input, so the encoder has to give up before it needs more
    // room than that.
    Bytes out(c.input.size(), 0xEE);
    uint16_t length = 999;
    // Bit 0 starts opposite to the expected outcome; the other bits are set.
    uint16_t method = 0xFFF0 | (c.packs ? 0 : 1);
    RleEncode(out.data(), c.input.data(), length, c.input.size(), method);
    EXPECT_EQ(method & 0xFFFE, 0xFFF0) << "other bits of the method word are kept";
    if (!c.packs) {
      EXPECT_EQ(method & 1, 0);
      EXPECT_EQ(length, 999) << "a failed pass leaves the length alone";
      continue;
    }
    EXPECT_EQ(method & 1, 1);
    // Must stop the test on a mismatch, because the next check uses length to form a range within
    // out.
    ASSERT_EQ(length, c.stream.size());
    EXPECT_EQ(Bytes(out.begin(), out.begin() + length), c.stream);
  }
}

TEST(RleEncode, EmptyInputTouchesNothing) {
  uint16_t length = 5;
  uint16_t method = 0x1234;
  // With a size of 0 neither pointer may be followed, and both in-out arguments keep their values.
  RleEncode(nullptr, nullptr, length, 0, method);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(method, 0x1234);
}

TEST(RleDecode, KnownStreams) {
  Bytes out(8, 0xEE);
  // Control bytes 0 and 128 decode to nothing.
  const Bytes stream{0x00, 0x55, 0x80, 0x03, 0x41, 0x82, 0x42, 0x43};
  // Control byte 0x00 still takes the byte behind it, so 0x55 is its value and not a run of 85.
  // 0x80 takes nothing. Then 0x03 gives three times 0x41 and 0x82 gives two literals, five bytes
  // in all.
  const DecodeResult r = RleDecode(out.data(), out.size(), stream.data(), stream.size());
  EXPECT_FALSE(r.damaged);
  ASSERT_EQ(r.written, 5u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 5), (Bytes{0x41, 0x41, 0x41, 0x42, 0x43}));
  EXPECT_EQ(RleDecode(out.data(), 0, stream.data(), 0).written, 0u);
}

TEST(RleDecode, StopsAtTheEndOfInputAndOfDestination) {
  struct Case {
    const char* what;
    Bytes stream;
    size_t capacity;
  };
  // The first two cases run out of stored bytes, the other two out of room: 127 bytes where 100
  // fit, and 3 where 2 fit.
  const Case cases[] = {
      {"run without its byte", {0x03, 0x41, 0x05}, 16},
      {"literal past the stored length", {0x84, 1, 2}, 16},
      {"run past the destination", {0x7F, 0x41}, 100},
      {"literal past the destination", {0x83, 1, 2, 3}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out(c.capacity + 1, 0xEE);
    const DecodeResult r = RleDecode(out.data(), c.capacity, c.stream.data(), c.stream.size());
    EXPECT_TRUE(r.damaged);
    EXPECT_LE(r.written, c.capacity);
    EXPECT_EQ(out[c.capacity], 0xEE) << "nothing written beyond the destination";
  }
}

TEST(RleCodec, RoundTripsOfManySizes) {
  std::mt19937 random(11);
  // 127, 128 and 129 lie around the longest run one control byte can hold; 65535 is the largest
  // size a 16-bit length can express.
  for (size_t n : {1u, 2u, 3u, 127u, 128u, 129u, 704u, 4096u, 16514u, 65535u}) {
    for (int kind = 0; kind < 3; ++kind) {
      Bytes data(n);
      // Noise, long runs, and short runs in noise.
      for (size_t i = 0; i < n; ++i) {
        const uint32_t x = random();
        data[i] = kind == 0   ? static_cast<uint8_t>(x)
                  : kind == 1 ? static_cast<uint8_t>(i / 300)
                              : (x % 4 == 0 && i > 0 ? data[i - 1] : static_cast<uint8_t>(x % 7));
      }
      Bytes stream(n);
      uint16_t length = 0, method = 0;
      RleEncode(stream.data(), data.data(), length, n, method);
      // Data that did not shrink has no stream to decode. One or two bytes end here for all three
      // kinds; three equal bytes already pack, into two.
      if (!(method & kMethodRle)) continue;
      SCOPED_TRACE(testing::Message() << "n=" << n << " kind=" << kind);
      ASSERT_LT(length, n);
      Bytes back(n);
      const DecodeResult r = RleDecode(back.data(), n, stream.data(), length);
      EXPECT_FALSE(r.damaged);
      EXPECT_EQ(r.written, n);
      EXPECT_EQ(back, data);
    }
  }
}

}  // namespace
}  // namespace qrk
