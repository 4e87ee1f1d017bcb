// The panel figure: a little round creature with a red ball on its
// antenna. Each frame is one pose from the table below: the idle stance
// (6), the cheer that rises to arms held high (7 to 12), a look to either
// side (13, 14) and its dismay when the ball is lost (15 to 19).
#include <algorithm>
#include <cmath>

#include "tools/spritegen/art.h"
#include "tools/spritegen/shading.h"

namespace qrk::art {
namespace {

enum class Eyes { Ahead, Left, Right, Down, Wide, Happy, Sad, Shut };
enum class Mouth { Smile, Grin, Cheer, Oh, Wobble, Frown, Wail };
enum class Antenna { Up, Left, Right, Limp, Droop };

struct Spot {
  int x, y;
};

struct Pose {
  Eyes eyes;
  Mouth mouth;
  Antenna antenna;
  Spot leftHand, rightHand;
  int stretch;  // rows the legs grow (the cheer's top) or, below 0, the slump
  bool blush, tears, sparkles;
};

// Frames 6 to 19.
constexpr Pose kPoses[] = {
    {Eyes::Ahead, Mouth::Smile, Antenna::Up, {8, 14}, {27, 14}, 0, false, false, false},     // 6
    {Eyes::Ahead, Mouth::Smile, Antenna::Up, {6, 12}, {29, 12}, 0, false, false, false},     // 7
    {Eyes::Ahead, Mouth::Grin, Antenna::Up, {4, 9}, {31, 9}, 0, true, false, false},         // 8
    {Eyes::Ahead, Mouth::Grin, Antenna::Up, {5, 5}, {30, 5}, 0, true, false, false},         // 9
    {Eyes::Happy, Mouth::Grin, Antenna::Up, {7, 2}, {28, 2}, 0, true, false, false},         // 10
    {Eyes::Happy, Mouth::Cheer, Antenna::Up, {8, 1}, {27, 1}, 1, true, false, false},        // 11
    {Eyes::Happy, Mouth::Cheer, Antenna::Up, {9, 0}, {26, 0}, 2, true, false, true},         // 12
    {Eyes::Left, Mouth::Smile, Antenna::Left, {8, 14}, {27, 14}, 0, false, false, false},    // 13
    {Eyes::Right, Mouth::Smile, Antenna::Right, {8, 14}, {27, 14}, 0, false, false, false},  // 14
    {Eyes::Wide, Mouth::Oh, Antenna::Up, {5, 6}, {30, 6}, 0, false, false, false},           // 15
    {Eyes::Down, Mouth::Wobble, Antenna::Limp, {10, 12}, {25, 12}, 0, false, false, false},  // 16
    {Eyes::Sad, Mouth::Frown, Antenna::Limp, {9, 15}, {26, 15}, 0, false, false, false},     // 17
    {Eyes::Sad, Mouth::Frown, Antenna::Droop, {9, 15}, {26, 15}, 0, false, true, false},     // 18
    {Eyes::Shut, Mouth::Wail, Antenna::Droop, {9, 16}, {26, 16}, -1, false, true, false},    // 19
};

// Gold (group 20) to yellow (21) to the pale yellow of groups 22 and 2.
constexpr uint8_t kBodyRamp[] = {152, 154, 156, 158, 163, 165, 167, 174, 175, 183, 22};
constexpr uint8_t kOutline = 0;
constexpr uint8_t kLimb = 158;
constexpr uint8_t kEyeWhite = 16, kPupil = 0, kLid = 152;
constexpr uint8_t kMouth = 88, kTongue = 99;
constexpr uint8_t kBlush = 116;
constexpr uint8_t kTear = 15, kTearShine = 8;
constexpr uint8_t kFoot = 106, kFootLit = 109;
constexpr uint8_t kBulb[] = {92, 101, 103, 29};  // the ball on the antenna
constexpr uint8_t kStalk = 156;
constexpr uint8_t kSparkle = 21, kSparkleCore = 16;
constexpr uint8_t kHandLit = 175, kHand = 167, kHandDark = 163;

constexpr double kCentreX = 17.5;  // the body is symmetric about this column

void Line(Canvas& c, Spot a, Spot b, uint8_t colour) { art::Line(c, a.x, a.y, b.x, b.y, colour); }

// The round body, top row `top`, `rows` tall and 14 wide, lit from the
// upper left like the ball.
void DrawBody(Canvas& c, int top, int rows) {
  const Light light = Normalised(-0.5, -0.7, 0.75);
  const double rx = 7.0, ry = rows / 2.0, cy = top + ry;
  for (int y = top; y < top + rows; ++y) {
    for (int x = 0; x < c.width; ++x) {
      auto inside = [&](double px, double py) {
        const double u = (px - kCentreX) / rx, v = (py - cy) / ry;
        return u * u + v * v <= 1.0;
      };
      if (Coverage(x, y, inside) < 0.5) continue;
      const double u = (x + 0.5 - kCentreX) / rx, v = (y + 0.5 - cy) / ry;
      const double nz = std::sqrt(std::max(0.0, 1.0 - u * u - v * v));
      const double t = SphereBrightness(u, v, nz, light, 0.15, 0.3, 30.0) * 0.84;
      c.Set(x, y, RampColour(kBodyRamp, t, x, y, 0.0));
    }
  }
}

void DrawAntenna(Canvas& c, Antenna antenna, int headTop) {
  // The stalk rises from the middle of the head; the bulb is 2 x 2.
  Spot base{17, headTop - 1}, bulb{17, 0};
  switch (antenna) {
    case Antenna::Up:
      Line(c, base, {17, 2}, kStalk);
      bulb = {17, 0};
      break;
    case Antenna::Left:
      Line(c, base, {15, 2}, kStalk);
      bulb = {13, 0};
      break;
    case Antenna::Right:
      Line(c, {18, headTop - 1}, {20, 2}, kStalk);
      bulb = {21, 0};
      break;
    case Antenna::Limp:
      Line(c, base, {16, 1}, kStalk);
      c.Set(15, 1, kStalk);
      bulb = {13, 1};
      break;
    case Antenna::Droop:
      Line(c, base, {16, headTop - 3}, kStalk);
      Line(c, {15, headTop - 3}, {14, headTop - 3}, kStalk);
      bulb = {12, headTop - 3};
      break;
  }
  c.Set(bulb.x, bulb.y, kBulb[3]);
  c.Set(bulb.x + 1, bulb.y, kBulb[2]);
  c.Set(bulb.x, bulb.y + 1, kBulb[1]);
  c.Set(bulb.x + 1, bulb.y + 1, kBulb[0]);
}

void DrawEyes(Canvas& c, Eyes eyes, int top) {
  // Two dark bean eyes with a glint, 2 x 3 at columns 14 and 20; the other
  // looks are drawn over the same places.
  const Legend legend = {{'w', kEyeWhite}, {'p', kPupil}, {'l', kLid}};
  auto pair = [&](int dy, std::initializer_list<std::string_view> left, int leftX,
                  std::initializer_list<std::string_view> right, int rightX) {
    Paint(c, leftX, top + dy, left, legend);
    Paint(c, rightX, top + dy, right, legend);
  };
  switch (eyes) {
    case Eyes::Ahead:
      pair(0, {"wp", "pp", "pp"}, 14, {"wp", "pp", "pp"}, 20);
      break;
    case Eyes::Left:
      pair(0, {"wp", "pp", "pp"}, 13, {"wp", "pp", "pp"}, 19);
      break;
    case Eyes::Right:
      pair(0, {"pw", "pp", "pp"}, 15, {"pw", "pp", "pp"}, 21);
      break;
    case Eyes::Down:
      pair(0, {"ll", "pp", "pp"}, 14, {"ll", "pp", "pp"}, 20);
      break;
    case Eyes::Wide:
      pair(-1, {"www", "wpw", "www", ".w."}, 13, {"www", "wpw", "www", ".w."}, 20);
      break;
    case Eyes::Happy:
      pair(0, {".p.", "p.p"}, 13, {".p.", "p.p"}, 20);
      break;
    case Eyes::Sad:
      pair(-1, {"..l", "ll.", ".pp", ".pp"}, 13, {"l..", ".ll", "pp.", "pp."}, 20);
      break;
    case Eyes::Shut:
      pair(0, {"p..", ".pp", "p.."}, 13, {"..p", "pp.", "..p"}, 20);
      break;
  }
}

void DrawMouth(Canvas& c, Mouth mouth, int top) {
  const Legend legend = {{'m', kMouth}, {'t', kTongue}, {'k', kPupil}};
  switch (mouth) {
    case Mouth::Smile:
      Paint(c, 16, top, {"m..m", ".mm."}, legend);
      break;
    case Mouth::Grin:
      Paint(c, 15, top, {"mmmmmm", ".mttm."}, legend);
      break;
    case Mouth::Cheer:
      Paint(c, 15, top, {"mmmmmm", "mkkkkm", ".mttm."}, legend);
      break;
    case Mouth::Oh:
      Paint(c, 16, top, {".mm.", "mkkm", ".mm."}, legend);
      break;
    case Mouth::Wobble:
      Paint(c, 15, top + 1, {".m..m.", "m.mm.m"}, legend);
      break;
    case Mouth::Frown:
      Paint(c, 16, top + 1, {".mm.", "m..m"}, legend);
      break;
    case Mouth::Wail:
      Paint(c, 15, top, {"..mm..", ".mkkm.", "mkttkm"}, legend);
      break;
  }
}

}  // namespace

Canvas DrawFigure(int frame) {
  const Pose& pose = kPoses[frame - 6];
  const SpriteSize size = kPanelSpriteSizes[frame];
  Canvas c(size.width, size.height);
  const int slump = std::max(0, -pose.stretch), stretch = std::max(0, pose.stretch);
  const int bodyTop = 4 + slump;
  const int bodyRows = 12;
  const int footRow = 15 + stretch + slump;

  // Arms behind the body first, so that the shoulders stay round.
  const Spot leftShoulder{11, bodyTop + 6}, rightShoulder{24, bodyTop + 6};
  Line(c, leftShoulder, pose.leftHand, kLimb);
  Line(c, rightShoulder, pose.rightHand, kLimb);
  // Legs show only when the figure stretches.
  if (stretch > 0) {
    Line(c, {14, bodyTop + bodyRows - 1}, {14, footRow}, kLimb);
    Line(c, {21, bodyTop + bodyRows - 1}, {21, footRow}, kLimb);
  }
  DrawBody(c, bodyTop, bodyRows);
  // Hands: round 2 x 2 mitts.
  for (const Spot h : {pose.leftHand, pose.rightHand}) {
    const int hx = h.x < 18 ? h.x - 1 : h.x;
    Paint(c, hx, h.y, {"ab", "bc"}, {{'a', kHandLit}, {'b', kHand}, {'c', kHandDark}});
  }
  // Feet: flat ovals, a little apart.
  const Legend feet = {{'f', kFoot}, {'F', kFootLit}};
  if (slump > 0) {
    Paint(c, 11, footRow, {"FFFff", ".fff."}, feet);
    Paint(c, 20, footRow, {"FFfff", ".fff."}, feet);
  } else {
    Paint(c, 12, footRow, {".FFf", "FFff", ".ff."}, feet);
    Paint(c, 20, footRow, {"FFf.", "Ffff", ".ff."}, feet);
  }
  DrawAntenna(c, pose.antenna, bodyTop);
  DrawEyes(c, pose.eyes, bodyTop + 3);
  DrawMouth(c, pose.mouth, bodyTop + 8);
  if (pose.blush) {
    Paint(c, 11, bodyTop + 7, {"bb"}, {{'b', kBlush}});
    Paint(c, 23, bodyTop + 7, {"bb"}, {{'b', kBlush}});
  }
  Outline(c, kOutline);
  // Tears and sparkles sit on top of the outline.
  if (pose.tears) {
    const Legend tear = {{'t', kTear}, {'s', kTearShine}};
    Paint(c, 12, bodyTop + 7, {"s", "t", "t"}, tear);
    Paint(c, 23, bodyTop + 7, {"s", "t", "t"}, tear);
  }
  if (pose.sparkles) {
    const Legend star = {{'s', kSparkle}, {'S', kSparkleCore}};
    Paint(c, 1, 2, {".s.", "sSs", ".s."}, star);
    Paint(c, 32, 2, {".s.", "sSs", ".s."}, star);
    Paint(c, 3, 13, {"s"}, star);
    Paint(c, 32, 12, {"s"}, star);
  }
  return c;
}

}  // namespace qrk::art
