#include "platform/png/row_deflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qrk {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the run scan and the bit writer read and store words low byte first");

constexpr int kLiteralLengthSymbols = 286;  // 256 bytes, the end of the block, 29 lengths
constexpr int kDistanceSymbols = 30;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxCodeLengthBits = 7;
constexpr uint32_t kMinMatch = 3;
constexpr uint32_t kMaxMatch = 258;
constexpr uint32_t kWindow = 32768;
constexpr uint32_t kStoredBlockBytes = 65535;
constexpr uint64_t kAdlerModulus = 65521;

constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, kDistanceSymbols> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, kDistanceSymbols> kDistanceExtraBits = {
    0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code lengths of the code-length code are sent.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

struct LengthCode {
  uint16_t symbol = 0;
  uint8_t extraBits = 0;
  uint16_t extra = 0;
};

// For each match length 3..258: its symbol and extra bits.
constexpr std::array<LengthCode, kMaxMatch + 1> kLengthCodes = [] {
  std::array<LengthCode, kMaxMatch + 1> codes{};
  for (int s = 0; s < 29; ++s) {
    for (uint32_t length = kLengthBase[s];
         length < kLengthBase[s] + (1u << kLengthExtraBits[s]) && length <= kMaxMatch; ++length)
      codes[length] = {static_cast<uint16_t>(257 + s), kLengthExtraBits[s],
                       static_cast<uint16_t>(length - kLengthBase[s])};
  }
  return codes;
}();

int DistanceSymbol(uint32_t distance) {
  int s = kDistanceSymbols - 1;
  while (kDistanceBase[s] > distance) --s;
  return s;
}

// The first piece of a match of length >= 3 as the format allows it, at
// most 258 bytes and leaving none or at least 3.
uint32_t MatchPiece(uint64_t length) {
  if (length <= kMaxMatch) return static_cast<uint32_t>(length);
  return length - kMaxMatch >= kMinMatch ? kMaxMatch : static_cast<uint32_t>(length - kMinMatch);
}

// What the block sends, each an index into the block's table of codes: a
// byte, the end, a match one byte back (a run of one byte, whose first byte
// goes as a literal) or one row back (rows equal to the row above).
constexpr uint32_t kEndToken = 256;
constexpr uint32_t kRunToken = 256;   // + the length
constexpr uint32_t kCopyToken = 512;  // + the length
constexpr int kTokenKinds = kCopyToken + kMaxMatch + 1;
// A row equal to the one above goes as a copy of it only when the row above
// took more tokens than this: a copy takes two or so, each with a long
// distance, and a row of one colour costs nothing more in its run.
constexpr size_t kTokensWorthACopy = 4;

struct Tokens {
  std::unique_ptr<uint16_t[]> tokens;
  size_t count = 0;
  std::array<uint32_t, kTokenKinds> counts{};
  uint32_t rowDistance = 0;  // 0: no row is sent as a copy
  uint32_t adler = 1;
};

// Bit k set where p[k] differs from p[k - 1], for k in 0..63: where runs
// start. Reads p[-1] to p[63].
uint64_t RunStarts(const uint8_t* p) {
  uint64_t starts = 0;
#if defined(__SSE2__)
  for (int q = 0; q < 4; ++q) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * q - 1));
    const auto same = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, before)));
    starts |= uint64_t{~same & 0xFFFF} << (16 * q);
  }
#else
  // Eight bytes at a time: the top bit of each byte that differs, gathered
  // into a byte by one multiplication.
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  for (int q = 0; q < 8; ++q) {
    uint64_t here, before;
    std::memcpy(&here, p + 8 * q, 8);
    std::memcpy(&before, p + 8 * q - 1, 8);
    const uint64_t x = here ^ before;
    const uint64_t differs = (((x & kLow7) + kLow7) | x) & ~kLow7;
    starts |= ((differs >> 7) * 0x0102040810204080ull) >> 56 << (8 * q);
  }
#endif
  return starts;
}

// One pass over the rows: the tokens, counted, and the Adler-32 checksum,
// summed a run at a time in closed form and reduced once a row. Returns
// false when there is no memory for the tokens.
bool ScanRows(const uint8_t* pixels, size_t width, size_t height, Tokens& out) {
  const size_t rowBytes = width + 1;
  out.tokens.reset(new (std::nothrow) uint16_t[rowBytes * height + 1]);  // a byte each at most
  if (!out.tokens) return false;
  uint16_t* t = out.tokens.get();
  std::array<uint32_t, kTokenKinds> counts{};
  auto put = [&](uint32_t token) {
    *t++ = static_cast<uint16_t>(token);
    ++counts[token];
  };
  auto putMatch = [&](uint32_t kind, uint64_t length) {
    for (uint32_t piece; length; length -= piece) put(kind + (piece = MatchPiece(length)));
  };
  auto closeRun = [&](uint32_t value, uint64_t length) {
    put(value);
    if (length - 1 >= kMinMatch) {
      putMatch(kRunToken, length - 1);
    } else {
      for (uint64_t k = 1; k < length; ++k) put(value);
    }
  };

  const bool copies = rowBytes >= kMinMatch && rowBytes <= kWindow;
  // Rows whose neighbours do not hold the bytes RunStarts reads around
  // them are scanned from a copy.
  std::vector<uint8_t> padded(1 + width + 64);
  const uint8_t* const end = pixels + width * height;
  // A byte at x in a row adds its value to the row's second sum once for
  // itself and each byte after it: a run from x to next adds its value
  // times weightsBefore[next] - weightsBefore[x].
  std::vector<uint64_t> weightsBefore(width + 1);
  for (size_t x = 0; x < width; ++x) weightsBefore[x + 1] = weightsBefore[x] + (width - x);
  uint64_t a = 1, b = 0;
  uint64_t aboveA = 0, aboveB = 0;  // the row above's sums, for a copy of it
  uint32_t openValue = 0;           // the run not yet sent, of openLength bytes
  uint64_t openLength = 0, copyLength = 0;
  size_t aboveTokens = 0;  // sent for the last row scanned, none before the first
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + y * width;
    uint64_t rowA = 0, rowB = 0;  // the row's sums from zero, less its filter byte's
    if (copies && aboveTokens > kTokensWorthACopy && std::memcmp(row, row - width, width) == 0) {
      if (openLength) closeRun(openValue, openLength);
      openValue = 0;
      openLength = 0;
      copyLength += rowBytes;
      rowA = aboveA;
      rowB = aboveB;
    } else {
      if (copyLength) putMatch(kCopyToken, copyLength);
      copyLength = 0;
      const uint16_t* const rowTokens = t;
      if (openValue != 0) {
        closeRun(openValue, openLength);
        openValue = 0;
        openLength = 0;
      }
      ++openLength;  // the filter byte
      if (y == 0 || end - row < static_cast<std::ptrdiff_t>(width + 64)) {
        std::memcpy(padded.data() + 1, row, width);
        row = padded.data() + 1;
      }
      if (row[0] != openValue) {
        closeRun(openValue, openLength);
        openValue = row[0];
        openLength = 0;
      }
      size_t start = 0;  // of the open run in this row
      for (size_t x = 0; x < width; x += 64) {
        uint64_t starts = RunStarts(row + x);
        if (x == 0) starts &= ~uint64_t{1};
        if (width - x < 64) starts &= (uint64_t{1} << (width - x)) - 1;
        for (; starts; starts &= starts - 1) {
          const size_t next = x + std::countr_zero(starts);
          rowA += openValue * (next - start);
          rowB += openValue * (weightsBefore[next] - weightsBefore[start]);
          closeRun(openValue, openLength + next - start);
          openValue = row[next];
          openLength = 0;
          start = next;
        }
      }
      rowA += openValue * (width - start);
      rowB += openValue * (weightsBefore[width] - weightsBefore[start]);
      openLength += width - start;
      aboveTokens = t - rowTokens;
    }
    b = (b + rowBytes * a + rowB) % kAdlerModulus;  // the filter byte adds a once
    a = (a + rowA) % kAdlerModulus;
    aboveA = rowA;
    aboveB = rowB;
  }
  if (openLength) closeRun(openValue, openLength);
  if (copyLength) putMatch(kCopyToken, copyLength);
  put(kEndToken);
  out.count = t - out.tokens.get();
  out.counts = counts;
  out.rowDistance = copies ? static_cast<uint32_t>(rowBytes) : 0;
  out.adler = static_cast<uint32_t>(b << 16 | a);
  return true;
}

// Huffman code lengths for the counts, none longer than maxBits, at least
// two symbols coded so that every decoder takes the code as complete.
template <size_t N>
std::array<uint8_t, N> CodeLengths(const std::array<uint64_t, N>& counts, int maxBits) {
  // Symbols by count, then by symbol, so that equal counts order alike in
  // every build.
  std::array<uint64_t, N> keys;
  size_t used = 0;
  for (size_t s = 0; s < N; ++s)
    if (counts[s]) keys[used++] = counts[s] << 16 | s;
  for (size_t s = 0; used < 2; ++s)
    if (!counts[s]) keys[used++] = s;
  std::sort(keys.begin(), keys.begin() + used);

  // The tree by the two-queue method: leaves in order of weight, and inner
  // nodes, which are made in order of weight.
  std::array<uint64_t, N> inner;
  std::array<uint16_t, N> leafParent, innerParent;
  size_t leaf = 0, next = 0;
  for (size_t k = 0; k + 1 < used; ++k) {
    uint64_t weight = 0;
    for (int pick = 0; pick < 2; ++pick) {
      if (leaf < used && (next == k || (keys[leaf] >> 16) <= inner[next])) {
        weight += keys[leaf] >> 16;
        leafParent[leaf++] = static_cast<uint16_t>(k);
      } else {
        weight += inner[next];
        innerParent[next++] = static_cast<uint16_t>(k);
      }
    }
    inner[k] = weight;
  }
  std::array<uint16_t, N> depth;
  depth[used - 2] = 0;
  for (size_t k = used - 2; k-- > 0;) depth[k] = depth[innerParent[k]] + 1;
  std::array<uint32_t, N + 1> perLength{};
  for (size_t i = 0; i < used; ++i) ++perLength[std::min<int>(depth[leafParent[i]] + 1, maxBits)];

  // Lengths cut to maxBits overfill the code: take a leaf from the longest
  // length and move a shorter leaf one down, which frees one slot, until
  // the code fits.
  uint64_t slots = 0;
  for (int l = 1; l <= maxBits; ++l) slots += uint64_t{perLength[l]} << (maxBits - l);
  for (; slots > uint64_t{1} << maxBits; --slots) {
    --perLength[maxBits];
    for (int l = maxBits - 1; l > 0; --l) {
      if (perLength[l]) {
        --perLength[l];
        perLength[l + 1] += 2;
        break;
      }
    }
  }
  // The least frequent symbols take the longest codes.
  std::array<uint8_t, N> lengths{};
  size_t i = 0;
  for (int l = maxBits; l > 0; --l)
    for (uint32_t c = 0; c < perLength[l]; ++c)
      lengths[keys[i++] & 0xFFFF] = static_cast<uint8_t>(l);
  return lengths;
}

struct Code {
  uint64_t bits = 0;  // as sent, first bit lowest
  int length = 0;
};

Code Then(Code first, Code second) {
  return {first.bits | second.bits << first.length, first.length + second.length};
}

constexpr std::array<uint8_t, 256> kReversedBytes = [] {
  std::array<uint8_t, 256> r{};
  for (int v = 0; v < 256; ++v)
    for (int k = 0; k < 8; ++k) r[v] |= ((v >> k) & 1) << (7 - k);
  return r;
}();

// Canonical codes for the lengths, their bits reversed: a decoder reads a
// code from its first bit on, and the stream is filled from its lowest bit.
template <size_t N>
std::array<Code, N> CanonicalCodes(const std::array<uint8_t, N>& lengths) {
  std::array<uint32_t, kMaxCodeBits + 2> next{};
  for (uint8_t l : lengths) ++next[l + 1];
  next[1] = 0;
  for (int l = 1; l <= kMaxCodeBits; ++l) next[l + 1] = (next[l] + next[l + 1]) << 1;
  std::array<Code, N> codes{};
  for (size_t s = 0; s < N; ++s) {
    const int l = lengths[s];
    if (!l) continue;
    const uint32_t code = next[l]++;
    const uint32_t reversed = kReversedBytes[code & 0xFF] << 8 | kReversedBytes[code >> 8];
    codes[s] = {reversed >> (16 - l), l};
  }
  return codes;
}

// Kept in a local by its users, so that its fields stay in registers.
class BitWriter {
 public:
  explicit BitWriter(uint8_t* out) : out_(out) {}
  // Up to 57 bits when at most 7 are pending, as after a Flush.
  void Put(uint64_t bits, int length) {
    bits_ |= bits << count_;
    count_ += length;
  }
  void Put(Code c) { Put(c.bits, c.length); }
  // Stores the whole bytes pending; writes 8 bytes.
  void Flush() {
    std::memcpy(out_, &bits_, 8);
    out_ += count_ >> 3;
    bits_ >>= count_ & ~7u;
    count_ &= 7;
  }
  uint8_t* Finish() {
    Flush();
    if (count_) *out_++ = static_cast<uint8_t>(bits_);
    bits_ = count_ = 0;
    return out_;
  }

 private:
  uint8_t* out_;
  uint64_t bits_ = 0;
  unsigned count_ = 0;
};

// The symbols' counts, and the extra bits the matches carry.
struct Counts {
  std::array<uint64_t, kLiteralLengthSymbols> literals{};
  std::array<uint64_t, kDistanceSymbols> distances{};
  uint64_t extraBits = 0;
};

Counts CountSymbols(const Tokens& tokens) {
  Counts c;
  std::copy_n(tokens.counts.begin(), kEndToken + 1, c.literals.begin());
  const int rowSymbol = tokens.rowDistance ? DistanceSymbol(tokens.rowDistance) : 0;
  for (uint32_t l = kMinMatch; l <= kMaxMatch; ++l) {
    const uint64_t runs = tokens.counts[kRunToken + l], copies = tokens.counts[kCopyToken + l];
    c.literals[kLengthCodes[l].symbol] += runs + copies;
    c.extraBits +=
        (runs + copies) * kLengthCodes[l].extraBits + copies * kDistanceExtraBits[rowSymbol];
    c.distances[0] += runs;
    c.distances[rowSymbol] += copies;
  }
  return c;
}

template <size_t N>
uint64_t CodedBits(const std::array<uint64_t, N>& counts, const std::array<uint8_t, N>& lengths) {
  uint64_t bits = 0;
  for (size_t s = 0; s < N; ++s) bits += counts[s] * lengths[s];
  return bits;
}

// Each token's whole code: a match's length code, extra bits, distance code
// and extra bits at once.
struct TokenCodes {
  std::array<uint64_t, kTokenKinds> bits;
  std::array<uint8_t, kTokenKinds> lengths;
  int longest = 0;
};

TokenCodes MakeTokenCodes(const Tokens& tokens,
                          const std::array<uint8_t, kLiteralLengthSymbols>& literalLengths,
                          const std::array<uint8_t, kDistanceSymbols>& distanceLengths) {
  const std::array<Code, kLiteralLengthSymbols> literals = CanonicalCodes(literalLengths);
  const std::array<Code, kDistanceSymbols> distances = CanonicalCodes(distanceLengths);
  TokenCodes codes;
  auto set = [&](uint32_t token, Code c) {
    codes.bits[token] = c.bits;
    codes.lengths[token] = static_cast<uint8_t>(c.length);
    codes.longest = std::max(codes.longest, c.length);
  };
  for (uint32_t t = 0; t <= kEndToken; ++t)
    if (tokens.counts[t]) set(t, literals[t]);
  Code row;
  if (tokens.rowDistance) {
    const int s = DistanceSymbol(tokens.rowDistance);
    row = Then(distances[s], {tokens.rowDistance - kDistanceBase[s], kDistanceExtraBits[s]});
  }
  for (uint32_t l = kMinMatch; l <= kMaxMatch; ++l) {
    const bool runs = tokens.counts[kRunToken + l], copies = tokens.counts[kCopyToken + l];
    if (!runs && !copies) continue;
    const LengthCode& c = kLengthCodes[l];
    const Code length = Then(literals[c.symbol], {c.extra, c.extraBits});
    if (runs) set(kRunToken + l, Then(length, distances[0]));
    if (copies) set(kCopyToken + l, Then(length, row));
  }
  return codes;
}

BitWriter PutTokens(BitWriter w, const Tokens& tokens, const TokenCodes& codes) {
  const uint16_t* t = tokens.tokens.get();
  const uint16_t* const end = t + tokens.count;
  auto put = [&](uint16_t token) { w.Put(codes.bits[token], codes.lengths[token]); };
  // As many tokens between stores as the longest code allows.
  if (3 * codes.longest <= 57) {
    for (; end - t >= 3; t += 3) {
      put(t[0]);
      put(t[1]);
      put(t[2]);
      w.Flush();
    }
  } else if (2 * codes.longest <= 57) {
    for (; end - t >= 2; t += 2) {
      put(t[0]);
      put(t[1]);
      w.Flush();
    }
  }
  for (; t < end; ++t) {
    put(*t);
    w.Flush();
  }
  return w;
}

// The dynamic block's header: the code lengths of both codes, sent as
// lengths, repeats and runs of zeros under a code of their own.
struct DynamicHeader {
  int literalCount = 0, distanceCount = 0, codeLengthCount = 0;
  std::array<uint8_t, 19> codeLengthLengths{};
  std::array<uint16_t, kLiteralLengthSymbols + kDistanceSymbols> symbols{};  // symbol | extra << 5
  size_t symbolCount = 0;
  uint64_t bits = 0;
};

constexpr std::array<int, 19> kCodeLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 2, 3, 7};

DynamicHeader MakeHeader(const std::array<uint8_t, kLiteralLengthSymbols>& literalLengths,
                         const std::array<uint8_t, kDistanceSymbols>& distanceLengths) {
  DynamicHeader h;
  h.literalCount = kLiteralLengthSymbols;
  while (h.literalCount > 257 && !literalLengths[h.literalCount - 1]) --h.literalCount;
  h.distanceCount = kDistanceSymbols;
  while (h.distanceCount > 1 && !distanceLengths[h.distanceCount - 1]) --h.distanceCount;
  std::array<uint8_t, kLiteralLengthSymbols + kDistanceSymbols> all{};
  std::copy_n(literalLengths.begin(), h.literalCount, all.begin());
  std::copy_n(distanceLengths.begin(), h.distanceCount, all.begin() + h.literalCount);
  const size_t total = h.literalCount + h.distanceCount;

  std::array<uint64_t, 19> counts{};
  auto add = [&](int symbol, size_t extra) {
    h.symbols[h.symbolCount++] = static_cast<uint16_t>(symbol | extra << 5);
    ++counts[symbol];
  };
  for (size_t i = 0; i < total;) {
    const uint8_t l = all[i];
    size_t run = 1;
    while (i + run < total && all[i + run] == l) ++run;
    i += run;
    size_t take = 0;
    if (l == 0) {
      for (; run >= 11; run -= take) add(18, (take = std::min<size_t>(run, 138)) - 11);
      if (run >= 3) {
        add(17, run - 3);
        run = 0;
      }
    } else {
      add(l, 0);
      for (--run; run >= 3; run -= take) add(16, (take = std::min<size_t>(run, 6)) - 3);
    }
    for (; run > 0; --run) add(l, 0);
  }
  h.codeLengthLengths = CodeLengths(counts, kMaxCodeLengthBits);
  h.codeLengthCount = 19;
  while (h.codeLengthCount > 4 && !h.codeLengthLengths[kCodeLengthOrder[h.codeLengthCount - 1]])
    --h.codeLengthCount;
  h.bits = 5 + 5 + 4 + 3 * h.codeLengthCount + CodedBits(counts, h.codeLengthLengths);
  for (int s = 16; s < 19; ++s) h.bits += counts[s] * kCodeLengthExtraBits[s];
  return h;
}

void PutHeader(BitWriter& w, const DynamicHeader& h) {
  w.Put(h.literalCount - 257, 5);
  w.Put(h.distanceCount - 1, 5);
  w.Put(h.codeLengthCount - 4, 4);
  w.Flush();
  for (int i = 0; i < h.codeLengthCount; ++i) {
    w.Put(h.codeLengthLengths[kCodeLengthOrder[i]], 3);
    w.Flush();
  }
  const std::array<Code, 19> codes = CanonicalCodes(h.codeLengthLengths);
  for (size_t i = 0; i < h.symbolCount; ++i) {
    const int symbol = h.symbols[i] & 31;
    w.Put(codes[symbol]);
    w.Put(h.symbols[i] >> 5, kCodeLengthExtraBits[symbol]);
    w.Flush();
  }
}

// The raw rows, filter bytes and all, in stored blocks: for pictures whose
// bytes do not repeat.
uint8_t* PutStored(uint8_t* out, const uint8_t* pixels, size_t width, size_t height) {
  std::vector<uint8_t> raw;
  raw.reserve((width + 1) * height);
  for (size_t y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), pixels + y * width, pixels + (y + 1) * width);
  }
  size_t done = 0;
  do {
    const auto length =
        static_cast<uint32_t>(std::min<size_t>(raw.size() - done, kStoredBlockBytes));
    const bool last = done + length == raw.size();
    *out++ = last ? 1 : 0;
    for (uint32_t v : {length, ~length & 0xFFFF}) {
      *out++ = static_cast<uint8_t>(v);
      *out++ = static_cast<uint8_t>(v >> 8);
    }
    std::memcpy(out, raw.data() + done, length);
    out += length;
    done += length;
  } while (done < raw.size());
  return out;
}

constexpr std::array<uint8_t, kLiteralLengthSymbols> kFixedLiteralLengths = [] {
  std::array<uint8_t, kLiteralLengthSymbols> l{};
  for (int s = 0; s < kLiteralLengthSymbols; ++s)
    l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  return l;
}();
constexpr std::array<uint8_t, kDistanceSymbols> kFixedDistanceLengths = [] {
  std::array<uint8_t, kDistanceSymbols> l{};
  l.fill(5);
  return l;
}();

}  // namespace

bool AppendDeflatedRows(const uint8_t* pixels, int width, int height, std::vector<uint8_t>& out) {
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  Tokens tokens;
  if (!ScanRows(pixels, w, h, tokens)) return false;
  const Counts counts = CountSymbols(tokens);

  const std::array<uint8_t, kLiteralLengthSymbols> literalLengths =
      CodeLengths(counts.literals, kMaxCodeBits);
  const std::array<uint8_t, kDistanceSymbols> distanceLengths =
      CodeLengths(counts.distances, kMaxCodeBits);
  const DynamicHeader header = MakeHeader(literalLengths, distanceLengths);
  const uint64_t dynamicBits = 3 + header.bits + CodedBits(counts.literals, literalLengths) +
                               CodedBits(counts.distances, distanceLengths) + counts.extraBits;
  const uint64_t fixedBits = 3 + CodedBits(counts.literals, kFixedLiteralLengths) +
                             CodedBits(counts.distances, kFixedDistanceLengths) + counts.extraBits;
  const uint64_t raw = (w + 1) * h;
  const uint64_t storedBytes = raw + 5 * ((raw + kStoredBlockBytes - 1) / kStoredBlockBytes);
  const uint64_t codedBytes = (std::min(dynamicBits, fixedBits) + 7) / 8;

  const size_t start = out.size();
  // Room for the zlib header, the blocks, the checksum, and the bit
  // writer's last 8-byte store.
  out.resize(start + 2 + std::min(codedBytes, storedBytes) + 4 + 8);
  uint8_t* p = out.data() + start;
  *p++ = 0x78;  // deflate with a 32 KB window
  *p++ = 0x01;  // no dictionary; the check bits
  if (storedBytes <= codedBytes) {
    p = PutStored(p, pixels, w, h);
  } else {
    BitWriter bits(p);
    if (dynamicBits < fixedBits) {
      bits.Put(1 | 2 << 1, 3);  // the last block, dynamic codes
      PutHeader(bits, header);
      bits = PutTokens(bits, tokens, MakeTokenCodes(tokens, literalLengths, distanceLengths));
    } else {
      bits.Put(1 | 1 << 1, 3);  // the last block, fixed codes
      bits = PutTokens(bits, tokens,
                       MakeTokenCodes(tokens, kFixedLiteralLengths, kFixedDistanceLengths));
    }
    p = bits.Finish();
  }
  for (int shift = 24; shift >= 0; shift -= 8) *p++ = static_cast<uint8_t>(tokens.adler >> shift);
  out.resize(p - out.data());
  return true;
}

}  // namespace qrk
