#include "room/float_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "room/float_bits.h"

namespace qrk {

namespace {

// --- Shortest digits: Ryu (Ulf Adams, 2018) for single precision ---------

constexpr int kMantissaBits = 23;
constexpr int kExponentBias = 127;
constexpr int kPow5InvBitCount = 59;
constexpr int kPow5BitCount = 61;

// Bits of 5^e (1 for e = 0), floor(log10(2^e)), floor(log10(5^e)).
constexpr int Pow5Bits(int e) {
  return static_cast<int>((static_cast<uint32_t>(e) * 1217359) >> 19) + 1;
}
constexpr int Log10Pow2(int e) {
  return static_cast<int>((static_cast<uint32_t>(e) * 78913) >> 18);
}
constexpr int Log10Pow5(int e) {
  return static_cast<int>((static_cast<uint32_t>(e) * 732923) >> 20);
}

using U128 = unsigned __int128;

constexpr U128 Pow5(int e) {
  U128 p = 1;
  for (int i = 0; i < e; ++i) p *= 5;
  return p;
}

// floor(2^k / d), by long division one bit at a time (2^k itself may not
// fit in 128 bits).
constexpr U128 PowerOfTwoOver(int k, U128 d) {
  U128 q = 0, r = 1;
  for (int i = 0; i < k; ++i) {
    r <<= 1;
    q <<= 1;
    if (r >= d) {
      r -= d;
      q |= 1;
    }
  }
  return q;
}

// 2^(Pow5Bits(i) - 1 + kPow5InvBitCount) / 5^i, rounded up by one.
constexpr std::array<uint64_t, 32> kPow5InvSplit = [] {
  std::array<uint64_t, 32> t{};
  for (int i = 0; i < 32; ++i) {
    t[i] = static_cast<uint64_t>(PowerOfTwoOver(Pow5Bits(i) - 1 + kPow5InvBitCount, Pow5(i)) + 1);
  }
  return t;
}();

// 5^i scaled to kPow5BitCount bits.
constexpr std::array<uint64_t, 48> kPow5Split = [] {
  std::array<uint64_t, 48> t{};
  for (int i = 0; i < 48; ++i) {
    const int shift = Pow5Bits(i) - kPow5BitCount;
    t[i] = static_cast<uint64_t>(shift >= 0 ? Pow5(i) >> shift : Pow5(i) << -shift);
  }
  return t;
}();

uint32_t MulShift32(uint32_t m, uint64_t factor, int shift) {
  const uint64_t low = uint64_t{m} * static_cast<uint32_t>(factor);
  const uint64_t high = uint64_t{m} * static_cast<uint32_t>(factor >> 32);
  return static_cast<uint32_t>(((low >> 32) + high) >> (shift - 32));
}

bool MultipleOfPowerOf5(uint32_t value, int p) {
  int count = 0;
  while (value % 5 == 0) {
    value /= 5;
    ++count;
  }
  return count >= p;
}

bool MultipleOfPowerOf2(uint32_t value, int p) { return (value & ((1u << p) - 1)) == 0; }

struct Decimal {
  uint32_t digits;
  int exponent;  // the value is digits x 10^exponent
};

// The shortest digits that read back as the float of these fields; of
// several, the nearest, ties to even.
Decimal ShortestDecimal(uint32_t mantissa, uint32_t exponent) {
  int e2;
  uint32_t m2;
  if (exponent == 0) {
    e2 = 1 - kExponentBias - kMantissaBits - 2;
    m2 = mantissa;
  } else {
    e2 = static_cast<int>(exponent) - kExponentBias - kMantissaBits - 2;
    m2 = (1u << kMantissaBits) | mantissa;
  }
  const bool acceptBounds = (m2 & 1) == 0;

  // The value and the ends of the interval that rounds to it, times 4.
  const uint32_t mv = 4 * m2;
  const uint32_t mp = 4 * m2 + 2;
  const uint32_t mmShift = mantissa != 0 || exponent <= 1;
  const uint32_t mm = 4 * m2 - 1 - mmShift;

  uint32_t vr, vp, vm;
  int e10;
  bool vmIsTrailingZeros = false;
  bool vrIsTrailingZeros = false;
  uint8_t lastRemovedDigit = 0;
  if (e2 >= 0) {
    const int q = Log10Pow2(e2);
    e10 = q;
    const int k = kPow5InvBitCount + Pow5Bits(q) - 1;
    const int i = -e2 + q + k;
    vr = MulShift32(mv, kPow5InvSplit[q], i);
    vp = MulShift32(mp, kPow5InvSplit[q], i);
    vm = MulShift32(mm, kPow5InvSplit[q], i);
    if (q != 0 && (vp - 1) / 10 <= vm / 10) {
      const int l = kPow5InvBitCount + Pow5Bits(q - 1) - 1;
      lastRemovedDigit =
          static_cast<uint8_t>(MulShift32(mv, kPow5InvSplit[q - 1], -e2 + q - 1 + l) % 10);
    }
    if (q <= 9) {
      // Only one of mp, mv and mm can be a multiple of 5, if any.
      if (mv % 5 == 0) {
        vrIsTrailingZeros = MultipleOfPowerOf5(mv, q);
      } else if (acceptBounds) {
        vmIsTrailingZeros = MultipleOfPowerOf5(mm, q);
      } else {
        vp -= MultipleOfPowerOf5(mp, q);
      }
    }
  } else {
    const int q = Log10Pow5(-e2);
    e10 = q + e2;
    const int i = -e2 - q;
    const int k = Pow5Bits(i) - kPow5BitCount;
    int j = q - k;
    vr = MulShift32(mv, kPow5Split[i], j);
    vp = MulShift32(mp, kPow5Split[i], j);
    vm = MulShift32(mm, kPow5Split[i], j);
    if (q != 0 && (vp - 1) / 10 <= vm / 10) {
      j = q - 1 - (Pow5Bits(i + 1) - kPow5BitCount);
      lastRemovedDigit = static_cast<uint8_t>(MulShift32(mv, kPow5Split[i + 1], j) % 10);
    }
    if (q <= 1) {
      // mv has at least two trailing zero bits; mm one exactly when mmShift
      // is 1.
      vrIsTrailingZeros = true;
      if (acceptBounds) {
        vmIsTrailingZeros = mmShift == 1;
      } else {
        --vp;
      }
    } else if (q < 31) {
      vrIsTrailingZeros = MultipleOfPowerOf2(mv, q - 1);
    }
  }

  int removed = 0;
  uint32_t output;
  if (vmIsTrailingZeros || vrIsTrailingZeros) {
    while (vp / 10 > vm / 10) {
      vmIsTrailingZeros &= vm % 10 == 0;
      vrIsTrailingZeros &= lastRemovedDigit == 0;
      lastRemovedDigit = static_cast<uint8_t>(vr % 10);
      vr /= 10;
      vp /= 10;
      vm /= 10;
      ++removed;
    }
    if (vmIsTrailingZeros) {
      while (vm % 10 == 0) {
        vrIsTrailingZeros &= lastRemovedDigit == 0;
        lastRemovedDigit = static_cast<uint8_t>(vr % 10);
        vr /= 10;
        vp /= 10;
        vm /= 10;
        ++removed;
      }
    }
    // An exact ...50000 rounds to even.
    if (vrIsTrailingZeros && lastRemovedDigit == 5 && vr % 2 == 0) lastRemovedDigit = 4;
    output = vr + ((vr == vm && (!acceptBounds || !vmIsTrailingZeros)) || lastRemovedDigit >= 5);
  } else {
    while (vp / 10 > vm / 10) {
      lastRemovedDigit = static_cast<uint8_t>(vr % 10);
      vr /= 10;
      vp /= 10;
      vm /= 10;
      ++removed;
    }
    output = vr + (vr == vm || lastRemovedDigit >= 5);
  }
  return {output, e10 + removed};
}

// --- Writing the digits ----------------------------------------------------

int DecimalLength(uint64_t v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// The length digits of v at out; returns their end.
char* PutDigits(char* out, uint64_t v, int length) {
  for (int i = length - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  return out + length;
}

char* PutText(char* out, std::string_view text) {
  std::copy(text.begin(), text.end(), out);
  return out + text.size();
}

// --- Reading: exact big-number arithmetic ---------------------------------

// Digits beyond this many cannot change the rounding (a float's halfway
// points have at most 113 significant digits), only whether any is nonzero.
constexpr size_t kSignificantDigits = 120;

// A natural number of up to kWords 32-bit words, least significant first;
// enough for 10^121 x 10^38 and for 5^167 shifted by 64 bits.
class BigNumber {
 public:
  static constexpr int kWords = 40;

  explicit BigNumber(uint32_t v = 0) { words_[0] = v; }

  void MultiplyAdd(uint32_t factor, uint32_t add) {
    uint64_t carry = add;
    for (int i = 0; i < used_; ++i) {
      const uint64_t t = uint64_t{words_[i]} * factor + carry;
      words_[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0 && used_ < kWords) words_[used_++] = static_cast<uint32_t>(carry);
  }
  void MultiplyByPowerOf5(int64_t e) {
    for (; e >= 13; e -= 13) MultiplyAdd(1220703125, 0);  // 5^13
    for (; e > 0; --e) MultiplyAdd(5, 0);
  }
  void ShiftLeft(int bits) {
    if (bits <= 0) return;
    const int wordShift = bits / 32;
    const int bitShift = bits % 32;
    used_ = std::min(kWords, used_ + wordShift + 1);
    for (int i = used_ - 1; i >= 0; --i) {
      const int from = i - wordShift;
      uint32_t w = from >= 0 ? words_[from] << bitShift : 0;
      if (bitShift != 0 && from - 1 >= 0) w |= words_[from - 1] >> (32 - bitShift);
      words_[i] = w;
    }
    Trim();
  }
  int BitLength() const {
    if (used_ == 1 && words_[0] == 0) return 0;
    uint32_t top = words_[used_ - 1];
    int n = 0;
    while (top != 0) {
      top >>= 1;
      ++n;
    }
    return (used_ - 1) * 32 + n;
  }
  bool Bit(int i) const { return i / 32 < used_ && (words_[i / 32] >> (i % 32)) & 1; }
  bool AnyBitBelow(int i) const {
    for (int w = 0; w < std::min(i / 32, used_); ++w) {
      if (words_[w] != 0) return true;
    }
    return i / 32 < used_ && (words_[i / 32] & ((1u << (i % 32)) - 1)) != 0;
  }
  bool IsZero() const { return used_ == 1 && words_[0] == 0; }

  // Compares this with other x 2^shift.
  int CompareShifted(const BigNumber& other, int shift) const {
    BigNumber o = other;
    o.ShiftLeft(shift);
    if (used_ != o.used_) return used_ < o.used_ ? -1 : 1;
    for (int i = used_ - 1; i >= 0; --i) {
      if (words_[i] != o.words_[i]) return words_[i] < o.words_[i] ? -1 : 1;
    }
    return 0;
  }
  // this -= other x 2^shift; other x 2^shift must not be larger.
  void SubtractShifted(const BigNumber& other, int shift) {
    BigNumber o = other;
    o.ShiftLeft(shift);
    int64_t borrow = 0;
    for (int i = 0; i < used_; ++i) {
      int64_t t = int64_t{words_[i]} - (i < o.used_ ? o.words_[i] : 0) - borrow;
      borrow = t < 0;
      words_[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    Trim();
  }

 private:
  void Trim() {
    while (used_ > 1 && words_[used_ - 1] == 0) --used_;
  }
  std::array<uint32_t, kWords> words_{};
  int used_ = 1;
};

// The float nearest to (q + s) x 2^e2, where s is a positive amount below 1
// when sticky is set (the digits below q were not all zero). q has at least
// 60 significant bits unless it is exact. False when it rounds to infinity.
bool RoundToFloat(uint64_t q, bool sticky, int64_t e2, float& value) {
  if (q == 0) {
    value = 0;
    return true;
  }
  int length = 0;
  for (uint64_t t = q; t != 0; t >>= 1) ++length;
  if (length + e2 - 1 > 127) return false;
  // The lowest bit kept: 24 significant bits, or fewer below the normal range.
  const int64_t low = std::max<int64_t>(length - 24, -149 - e2);
  uint64_t mantissa;
  if (low <= 0) {
    mantissa = q << -low;
  } else if (low >= 64) {
    mantissa = 0;  // below half the smallest subnormal
  } else {
    mantissa = q >> low;
    const uint64_t rest = q & ((uint64_t{1} << low) - 1);
    const uint64_t half = uint64_t{1} << (low - 1);
    if (rest > half || (rest == half && (sticky || (mantissa & 1)))) ++mantissa;
  }
  int64_t scale = low + e2;  // the value is mantissa x 2^scale
  if (mantissa == uint64_t{1} << 24) {
    mantissa >>= 1;
    ++scale;
  }
  if (mantissa < uint64_t{1} << 23) {  // subnormal (scale is -149), or zero
    value = FloatFromBits(static_cast<uint32_t>(mantissa));
    return true;
  }
  const int64_t biased = scale + 150;
  if (biased >= 255) return false;
  value = FloatFromBits(static_cast<uint32_t>(biased << 23) |
                        static_cast<uint32_t>(mantissa - (uint64_t{1} << 23)));
  return true;
}

}  // namespace

char* WriteShortestFloat(float v, char* out) {
  const uint32_t bits = FloatBits(v);
  const uint32_t mantissa = bits & ((1u << kMantissaBits) - 1);
  const uint32_t exponent = (bits >> kMantissaBits) & 0xFF;
  if (bits >> 31) *out++ = '-';
  if (exponent == 0xFF) return PutText(out, mantissa != 0 ? "nan" : "inf");
  if (exponent == 0 && mantissa == 0) return PutText(out, "0");

  const Decimal d = ShortestDecimal(mantissa, exponent);
  const int length = DecimalLength(d.digits);
  const int scientificExponent = d.exponent + length - 1;
  const int fixedLength = d.exponent >= 0           ? length + d.exponent
                          : scientificExponent >= 0 ? length + 1
                                                    : length + 1 - scientificExponent;
  const int scientificLength =
      length + (length > 1 ? 1 : 0) + 2 + (std::abs(scientificExponent) >= 100 ? 3 : 2);

  if (fixedLength > scientificLength) {
    char digits[10];
    PutDigits(digits, d.digits, length);
    *out++ = digits[0];
    if (length > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + length, out);
    }
    out = PutText(out, scientificExponent < 0 ? "e-" : "e+");
    const int e = std::abs(scientificExponent);
    return PutDigits(out, static_cast<uint64_t>(e), std::max(2, DecimalLength(e)));
  }
  if (d.exponent >= 0) {
    // A whole number, written exactly rather than as its shortest digits
    // padded with zeros; here it is below 10^15.
    const int e2 = static_cast<int>(exponent) - kExponentBias - kMantissaBits;
    const uint64_t m2 = (1u << kMantissaBits) | mantissa;
    const uint64_t whole = e2 >= 0 ? m2 << e2 : m2 >> -e2;
    return PutDigits(out, whole, DecimalLength(whole));
  }
  if (scientificExponent >= 0) {
    char digits[10];
    PutDigits(digits, d.digits, length);
    out = std::copy(digits, digits + scientificExponent + 1, out);
    *out++ = '.';
    return std::copy(digits + scientificExponent + 1, digits + length, out);
  }
  out = PutText(out, "0.");
  out = std::fill_n(out, -scientificExponent - 1, '0');
  return PutDigits(out, d.digits, length);
}

std::string ShortestFloatText(float v) {
  char text[kFloatTextMost];
  return std::string(text, WriteShortestFloat(v, text));
}

bool NearestFloat(std::string_view digits, int64_t exponent, float& value) {
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  while (!digits.empty() && digits.back() == '0') {
    digits.remove_suffix(1);
    ++exponent;
  }
  if (digits.empty()) {
    value = 0;
    return true;
  }
  // Beyond the largest float, or below half the smallest subnormal.
  const int64_t magnitude = static_cast<int64_t>(digits.size()) + exponent;  // value < 10^magnitude
  if (magnitude > 39) return false;
  if (magnitude < -45) {
    value = 0;
    return true;
  }
  bool sticky = false;
  if (digits.size() > kSignificantDigits) {
    exponent += static_cast<int64_t>(digits.size() - kSignificantDigits);
    sticky = true;  // the last digit kept was not the last, and those after end
                    // in a nonzero one
    digits = digits.substr(0, kSignificantDigits);
  }
  BigNumber n;
  for (char c : digits) n.MultiplyAdd(10, static_cast<uint32_t>(c - '0'));

  if (exponent >= 0) {
    // n x 10^exponent, a whole number: its top 62 bits and whether any below is
    // set.
    n.MultiplyByPowerOf5(exponent);
    const int length = n.BitLength();
    const int drop = std::max(0, length - 62);
    uint64_t q = 0;
    for (int i = length - 1; i >= drop; --i) q = q << 1 | n.Bit(i);
    return RoundToFloat(q, sticky || n.AnyBitBelow(drop), exponent + drop, value);
  }
  // n / 5^k x 2^-k: a 62- or 63-bit quotient of n x 2^shift by 5^k, by long
  // division.
  const int64_t k = -exponent;
  BigNumber divisor(1);
  divisor.MultiplyByPowerOf5(k);
  const int shift = 62 - n.BitLength() + divisor.BitLength();
  n.ShiftLeft(shift);
  const int divisorShift = std::max(0, -shift);
  uint64_t q = 0;
  for (int bit = 63; bit >= 0; --bit) {
    if (n.CompareShifted(divisor, bit + divisorShift) >= 0) {
      n.SubtractShifted(divisor, bit + divisorShift);
      q |= uint64_t{1} << bit;
    }
  }
  return RoundToFloat(q, sticky || !n.IsZero(), -k - std::max(shift, 0) + divisorShift, value);
}

}  // namespace qrk
