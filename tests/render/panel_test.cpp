#include "render/panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "mouse/mouse.h"
#include "playtest/play_setup.h"
#include "render/faces.h"
#include "tests/render/render_fixture.h"

namespace qrk {
namespace {

using test::kArrowColour;

class Panel : public test::RenderTest {
 protected:
  // The view as play begins: turned a little about all three axes.
  void TurnToPlayStart() {
    MouseUnit mouse{};
    StartMouseUnit(mouse, machine_);
    SetUpPlay(machine_, g, mouse);
    ComputeFaceNormals(g);
  }
  std::vector<uint8_t> Snapshot() { return std::vector<uint8_t>(page(), page() + kPageBytes); }
};

TEST_F(Panel, MiniCubeAtTheStartTable) {
  const MiniCorners mini = ProjectMiniCube(g);
  // (-96, -96, 364) at 2964: -9.33 and -7.77; (96, 96, 556) at 3156: 8.76 and 7.30.
  EXPECT_EQ(mini[0], (ScreenPoint{-9, -7}));
  EXPECT_EQ(mini[6], (ScreenPoint{8, 7}));
  ComputeFaceNormals(g);
  for (Face f : kFaces) {
    EXPECT_EQ(MiniFaceTowardViewer(g, f, WallReferencePoint(f)), f == kMinusZ) << "face " << int{f};
  }
}

TEST_F(Panel, PushBoxesLightUpWithTheirDirection) {
  TurnToPlayStart();
  DrawPanel(unit_, banks, g);
  const std::vector<uint8_t> idle = Snapshot();
  Clear();
  g.pushSet = 1 << 2;
  DrawPanel(unit_, banks, g);
  // Box 2 is centred on column 208; the boxes are about 18 pixels wide.
  int brighter = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t before = idle[y * kScreenWidth + x], now = At(x, y);
      if (x < 196 || x > 220) {
        EXPECT_EQ(now, before) << x << "," << y;
      } else if (before == 48 || before == 51) {
        EXPECT_EQ(now, before + 4) << x << "," << y;
        ++brighter;
      } else {
        EXPECT_EQ(now, before) << x << "," << y;
      }
    }
  }
  EXPECT_GT(brighter, 100);
}

TEST_F(Panel, EachPushBoxFillsItsOwnFace) {
  TurnToPlayStart();
  const MiniCorners mini = ProjectMiniCube(g);
  // A rotation box drawn at the same place is the push box without its fill.
  for (Face i : kFaces) {
    Clear();
    for (bool pass : {false, true}) {
      DrawMiniCube(unit_, g, mini, TraceMiniCube(g, mini, pass), 160, 100, i, false, pass);
    }
    const std::vector<uint8_t> outline = Snapshot();
    Clear();
    for (bool pass : {false, true}) {
      DrawMiniCube(unit_, g, mini, TraceMiniCube(g, mini, pass), 160, 100, i, true, pass);
    }
    const uint8_t fill = MiniFaceTowardViewer(g, i, WallReferencePoint(i)) ? 51 : 48;
    int filled = 0;
    for (const auto& [x, y] : Changed()) {
      if (At(x, y) == outline[y * kScreenWidth + x]) continue;
      EXPECT_EQ(At(x, y), fill) << "box " << int{i};
      ++filled;
    }
    // The near face (-z) fills most; the others are slivers seen nearly
    // edge on, whose fill may hide under their own outline.
    if (i == 4) {
      EXPECT_GT(filled, 150);
    }
  }
}

TEST_F(Panel, ArrowTints) {
  struct Case {
    uint8_t hover, active, key;
    uint8_t arrow4;
  } const cases[] = {
      {0, 0, 0, kArrowColour},      {4, 0, 0, kArrowColour + 16}, {4, 4, 0, kArrowColour + 32},
      {4, 0, 4, kArrowColour + 32}, {0, 4, 0, kArrowColour + 32}, {3, 0, 0, kArrowColour},
  };
  for (const Case& c : cases) {
    g.hoverArrow = c.hover;
    g.activeArrow = c.active;
    g.keyArrow = c.key;
    DrawPanel(unit_, banks, g);
    EXPECT_EQ(At(49, 172), c.arrow4) << int{c.hover} << int{c.active} << int{c.key};
    EXPECT_EQ(At(38, 172), c.hover == 3 ? kArrowColour + 16 : kArrowColour);
  }
  // Every arrow at its own place, the figure and the logo too: the top
  // left corner of each, and the pixel above it.
  const std::pair<int, int> corners[] = {{9, 170},  {8, 181},  {38, 172}, {49, 172},
                                         {69, 170}, {75, 176}, {23, 140}, {270, 120}};
  g.hoverArrow = g.activeArrow = g.keyArrow = 0;
  Clear();
  DrawPanel(unit_, banks, g);
  for (auto [x, y] : corners) {
    EXPECT_EQ(At(x, y), kArrowColour) << x << "," << y;
  }
  for (auto [x, y] : {corners[0], corners[2], corners[4], corners[6], corners[7]}) {
    EXPECT_EQ(At(x, y - 1), kBackground) << x << "," << y;
  }
}

}  // namespace
}  // namespace qrk
