/*
 * Tests the LZW encoder and decoder against each other and against a deliberately simple model of
 * the stream. Codes are 9 to 12 bits wide, highest bit first: values below 256 are bytes, 256 ends
 * the stream, and 257 upwards name strings in the dictionary. The model also records code widths
 * and counts, which lets the tests find inputs that end exactly where the width changes or the
 * dictionary fills. Hand-made streams then check that the decoder reports damage.
 */
#include "pack/lzw_codec.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace qrk {
namespace {

using Bytes = std::vector<uint8_t>;

// The stream format written the plainest way, as a check on the encoder's
// hashed dictionary: a map of whole strings and a list of bits.
struct ModelStream {
  Bytes bytes;
  std::vector<int> widths;  // of every code written, the end code last
  int codesSinceReset = 0;  // data codes of the last dictionary
  int codes = 0;            // data codes in all
};

// Takes the longest string already known, writes its code, then adds that string plus the next
// byte. The input must not be empty, since the first byte is read before any check.
ModelStream ModelEncode(const Bytes& in) {
  ModelStream out;
  std::vector<bool> bits;
  auto put = [&](int code, int width) {
    for (int b = width - 1; b >= 0; --b) bits.push_back((code >> b) & 1);
    out.widths.push_back(width);
  };
  std::map<Bytes, int> dict;
  // next is the code the following new string will get, and limit is the first code that no longer
  // fits in width bits.
  int next = 257, width = 9, limit = 512;
  // A lookup cannot fail: s is either a single byte or a string that was just found in the
  // dictionary.
  auto codeOf = [&](const Bytes& s) { return s.size() == 1 ? s[0] : dict.at(s); };
  size_t pos = 0;
  Bytes s{in[pos++]};
  while (true) {
    if (pos == in.size()) {
      put(codeOf(s), width);
      ++out.codesSinceReset, ++out.codes;
      // The last data code adds no string, yet the end code takes the width it would have if one
      // had been added. At next = 512 that means 10 bits; at 4096, where a reset would follow, it
      // means 9.
      put(256, next == 4096 ? 9 : next == limit ? width + 1 : width);
      break;
    }
    const uint8_t c = in[pos++];
    Bytes sc = s;
    sc.push_back(c);
    if (dict.count(sc)) {
      s = sc;
      continue;
    }
    put(codeOf(s), width);
    ++out.codesSinceReset, ++out.codes;
    // Nothing in the stream marks a reset, so a decoder has to count codes to know when it
    // happens. The string that found the dictionary full is not added to the new one.
    if (next == 4096) {
      dict.clear();
      next = 257, width = 9, limit = 512;
      out.codesSinceReset = 0;
    } else {
      // Code 512 is assigned only after the width has grown to 10, so the data code written just
      // before it still has 9 bits.
      if (next >= limit) ++width, limit *= 2;
      dict[sc] = next++;
    }
    s = {c};
  }
  out.bytes.assign((bits.size() + 7) / 8, 0);
  for (size_t i = 0; i < bits.size(); ++i) {
    if (bits[i]) out.bytes[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  }
  return out;
}

// When packed is false, stream stays empty.
struct Encoded {
  bool packed = false;
  Bytes stream;
};

// The output buffer is only as long as the input, since a result that is not shorter counts as a
// failure. Success is read from bit 1 of the method word, and length keeps its marker value
// otherwise.
Encoded Encode(const Bytes& in, uint16_t methodIn = 0) {
  auto tables = std::make_unique<LzwEncoderTables>();
  Bytes out(in.size(), 0xEE);
  uint16_t length = 0xBEEF;
  uint16_t method = methodIn;
  LzwEncode(out.data(), in.data(), *tables, length, in.size(), method);
  EXPECT_EQ(method & ~kMethodLzw, methodIn & ~kMethodLzw) << "only bit 1 changes";
  Encoded e;
  e.packed = (method & kMethodLzw) != 0;
  if (e.packed) {
    e.stream.assign(out.begin(), out.begin() + length);
  } else {
    EXPECT_EQ(length, 0xBEEF) << "a failed pass leaves the length alone";
  }
  return e;
}

DecodeResult Decode(const Bytes& stream, Bytes& out, size_t capacity) {
  auto tables = std::make_unique<LzwDecoderTables>();
  // One byte beyond the stated capacity serves as a guard against overruns.
  out.assign(capacity + 1, 0xEE);
  DecodeResult r = LzwDecode(out.data(), capacity, stream.data(), stream.size(), *tables);
  EXPECT_EQ(out[capacity], 0xEE) << "nothing written beyond the destination";
  out.resize(r.written);
  return r;
}

// Random bytes of a small alphabet: they pack, and long inputs make many
// dictionaries.
Bytes LowEntropy(size_t n, int alphabet, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes b(n);
  // The generator's sequence is fixed by the standard, while the library's distributions may
  // differ between implementations, so the remainder keeps inputs the same everywhere.
  for (uint8_t& x : b) x = static_cast<uint8_t>(random() % alphabet);
  return b;
}

TEST(LzwEncode, KnownStreams) {
  const Bytes abab{0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61};
  // The codes are 97, 98, 257, 259, 258, 256: six of 9 bits, or 54 bits in 7 bytes. Code 259 is
  // used right after the encoder defines it, before a decoder has completed its own entry.
  EXPECT_EQ(Encode(abab).stream, (Bytes{0x30, 0x98, 0xA0, 0x30, 0x38, 0x14, 0x00}));
  EXPECT_EQ(Encode(Bytes(32, 0)).stream,
            (Bytes{0x00, 0x40, 0x60, 0x50, 0x38, 0x24, 0x16, 0x0D, 0x03, 0x80, 0x00}));
  // Bit 0 of the method word carries over into a combined packing.
  EXPECT_TRUE(Encode(Bytes(32, 0), 1).packed);
}

TEST(LzwEncode, FailsWhenNotShorter) {
  for (const Bytes& in : {Bytes{7}, Bytes{7, 7}, Bytes{1, 2, 3}, LowEntropy(256, 256, 3)}) {
    EXPECT_FALSE(Encode(in).packed);
    // Method 3 enters with bit 1 already set, so a failed pass has to clear it, not merely leave
    // it alone.
    EXPECT_FALSE(Encode(in, 3).packed);
  }
  uint16_t length = 1, method = 1;
  auto tables = std::make_unique<LzwEncoderTables>();
  // With length 0 neither pointer may be followed, and both words keep their value of 1.
  LzwEncode(nullptr, nullptr, *tables, length, 0, method);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(method, 1);
}

// The smallest prefix of in that is written with `codes` data codes.
Bytes PrefixWithCodes(const Bytes& in, int codes) {
  // Halving the range works because a longer prefix never needs fewer data codes: another byte
  // either extends the last string or starts a new code.
  size_t lo = 1, hi = in.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (ModelEncode(Bytes(in.begin(), in.begin() + mid)).codes >= codes) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return Bytes(in.begin(), in.begin() + lo);
}

TEST(LzwEncode, EndCodeWidthAtEveryBoundary) {
  const Bytes source = LowEntropy(60000, 2, 5);
  struct Boundary {
    int codes;
    int endWidth;
  };
  // After n data codes in one dictionary, next is 256 + n. So 256 codes reach 512 and widen the
  // end code to 10 bits, 768 reach 1024, 1792 reach 2048, and 3840 reach 4096, where the width
  // returns to 9.
  for (const Boundary b : {Boundary{255, 9},
                           {256, 10},
                           {257, 10},
                           {767, 10},
                           {768, 11},
                           {1792, 12},
                           {3839, 12},
                           {3840, 9}}) {
    SCOPED_TRACE(testing::Message() << b.codes << " data codes");
    const Bytes in = PrefixWithCodes(source, b.codes);
    const ModelStream model = ModelEncode(in);
    // Equality shows that no reset happened earlier, so the boundary is that of the first
    // dictionary.
    ASSERT_EQ(model.codesSinceReset, b.codes);
    EXPECT_EQ(model.widths.back(), b.endWidth);
    const Encoded e = Encode(in);
    ASSERT_TRUE(e.packed);
    EXPECT_EQ(e.stream, model.bytes);
    Bytes back;
    const DecodeResult r = Decode(e.stream, back, in.size());
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(back, in);
  }
}

TEST(LzwDecode, EndsCleanlyAfterWideningAtTheLastCode) {
  // 00 01 .. FF does not pack, but its stream (end code 10 bits wide) must
  // decode.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  // No pair repeats, so there are 256 codes of 9 bits and an end code of 10: 2314 bits, or 290
  // bytes for 256 of input. Encode would refuse this, so the model supplies the stream.
  const ModelStream model = ModelEncode(all);
  EXPECT_EQ(model.widths.back(), 10);
  Bytes back;
  EXPECT_FALSE(Decode(model.bytes, back, 256).damaged);
  EXPECT_EQ(back, all);
}

TEST(LzwCodec, RoundTripsOfManySizesWithResets) {
  int checked = 0;
  for (size_t n : {4u, 5u, 17u, 704u, 1000u, 4095u, 16514u, 30000u, 46341u, 65535u}) {
    for (int alphabet : {1, 2, 5, 40}) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " alphabet=" << alphabet);
      const Bytes in = LowEntropy(n, alphabet, static_cast<uint32_t>(n + alphabet));
      const Encoded e = Encode(in);
      if (!e.packed) continue;
      ++checked;
      // Longer inputs rely on the round trip alone; the model copies and compares whole strings at
      // every byte.
      if (n <= 16514) {
        EXPECT_EQ(e.stream, ModelEncode(in).bytes);
      }
      Bytes back;
      const DecodeResult r = Decode(e.stream, back, n);
      EXPECT_FALSE(r.damaged);
      EXPECT_EQ(back, in);
    }
  }
  // Combinations that do not pack are skipped, so this makes sure that more than half of the 40
  // were really checked.
  EXPECT_GT(checked, 20);
}

TEST(LzwDecode, ReportsMalformedStreams) {
  const Bytes abab{0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61, 0x62, 0x61};
  const Bytes good = Encode(abab).stream;
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> codes;  // (code, width)
    size_t capacity;
  };
  // After a first code of 97 the next free code is 257, so 258 cannot exist yet. In the last case
  // 97, 98 and 257 expand to 1 + 1 + 2 = 4 bytes, one more than the capacity of 3.
  const Case cases[] = {
      {"a code above the next code", {{97, 9}, {258, 9}, {256, 9}}, 100},
      {"a first code above 255", {{300, 9}, {256, 9}}, 100},
      {"no end code", {{97, 9}, {98, 9}}, 100},
      {"more output than the destination holds", {{97, 9}, {98, 9}, {257, 9}, {256, 9}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bool> bits;
    for (auto [code, width] : c.codes) {
      for (int b = width - 1; b >= 0; --b) bits.push_back((code >> b) & 1);
    }
    Bytes stream((bits.size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i) {
      if (bits[i]) stream[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
    Bytes back;
    EXPECT_TRUE(Decode(stream, back, c.capacity).damaged);
  }
  Bytes back;
  // Five of the seven bytes remain: 40 bits, or four whole codes and a fragment, with the end code
  // lost.
  EXPECT_TRUE(Decode(Bytes(good.begin(), good.end() - 2), back, 100).damaged) << "truncated";
  const DecodeResult empty = Decode(Bytes{0x80, 0x00}, back, 100);  // the end code first
  EXPECT_FALSE(empty.damaged);
  EXPECT_EQ(empty.written, 0u);
}

}  // namespace
}  // namespace qrk
