// Prints a digest of math3d's arithmetic and the projection over millions
// of fixed inputs, a line a part, so that two builds can be compared line
// by line: the native one and the web's (scripts/web_arithmetic.sh).
// Not-a-number results count as one value: the web's machine does not
// keep their bits, and nothing may depend on them.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "math3d/extended.h"
#include "math3d/trigonometry.h"
#include "render/projection.h"
#include "tests/support/arithmetic_inputs.h"

namespace qrk {
namespace {

// FNV-1a over 64-bit words.
struct Digest {
  uint64_t value = 14695981039346656037u;
  void Word(uint64_t word) {
    for (int i = 0; i < 8; ++i) value = (value ^ ((word >> (8 * i)) & 0xFF)) * 1099511628211u;
  }
  void Of(Extended e) {
    Word(IsNaN(e) ? 0x7FFF : e.signExponent);
    Word(IsNaN(e) ? 0 : e.significand);
  }
  void Of(float f) {
    uint32_t bits = 0x7FC00000;
    if (!std::isnan(f)) std::memcpy(&bits, &f, sizeof bits);
    Word(bits);
  }
};

uint64_t ExtendedDigest() {
  Digest d;
  test::ExtendedOperands operands(17);
  for (int i = 0; i < 2'000'000; ++i) {
    const Extended a = operands.Next();
    const Extended b = i % 2 ? operands.Near(a) : operands.Next();
    d.Of(a + b);
    d.Of(a - b);
    d.Of(a * b);
    d.Of(a / b);
    d.Word(uint64_t{a < b} << 1 | (a == b));
    d.Of(static_cast<float>(a));
    const std::optional<int32_t> t = TruncateToInt32(a);
    d.Word(t ? static_cast<uint64_t>(*t) : uint64_t{1} << 40);
    d.Of(Extended(test::FloatOfBits(static_cast<uint32_t>(a.significand))));
    d.Of(Extended(static_cast<int32_t>(b.significand)));
  }
  return d.value;
}

uint64_t TrigonometryDigest() {
  Digest d;
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 251) {
    const float x = test::FloatOfBits(static_cast<uint32_t>(bits));
    d.Of(Sin(x));
    d.Of(Cos(x));
    d.Of(ArcTan(x));
  }
  return d.value;
}

uint64_t ProjectionDigest() {
  Digest d;
  test::ViewPoints points(3);
  for (int i = 0; i < 2'000'000; ++i) {
    const Vec3 p = points.Next();
    const ScreenPoint s = ProjectPoint(p);
    d.Word(static_cast<uint64_t>(static_cast<uint16_t>(s.x)) << 16 | static_cast<uint16_t>(s.y));
    d.Word(static_cast<uint16_t>(ProjectCoordinate(p.x, p.z, 2600, true, 0)));
  }
  return d.value;
}

}  // namespace
}  // namespace qrk

int main() {
  std::printf("extended %016llx\n", static_cast<unsigned long long>(qrk::ExtendedDigest()));
  std::printf("trigonometry %016llx\n", static_cast<unsigned long long>(qrk::TrigonometryDigest()));
  std::printf("projection %016llx\n", static_cast<unsigned long long>(qrk::ProjectionDigest()));
}
