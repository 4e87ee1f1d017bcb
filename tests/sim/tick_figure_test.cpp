/*
 * Steps TickFigure one call at a time and checks the figureFrame it leaves in the shared state g.
 * Each test first sets figureTick near the count it cares about, then compares a run of frames.
 * Frames reads figureFrame after the tick, so its first entry belongs to the count after the one
 * set.
 */
#include "sim/tick_figure.h"

#include <set>
#include <vector>

#include "tests/sim/sim_fixture.h"

namespace qrk::test {
namespace {

class TickFigureTest : public SimTest {
 protected:
  std::vector<int> Frames(int n) {
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) {
      TickFigure(g, machine);
      frames.push_back(g.figureFrame);
    }
    return frames;
  }
};

TEST_F(TickFigureTest, IdlePoses) {
  struct Case {
    uint8_t pose;
    std::vector<int> frames;  // ticks 1 to 19 of a pose
  };
  const Case cases[] = {
      {0, std::vector<int>(19, 6)},
      {4, std::vector<int>(19, 6)},
      {5, {13, 13, 13, 13, 13, 13, 13, 6, 6, 14, 14, 14, 14, 14, 14, 14, 14, 6, 6}},
      {6, {14, 14, 14, 14, 14, 14, 14, 6, 6, 13, 13, 13, 13, 13, 13, 13, 13, 6, 6}},
  };
  for (const Case& c : cases) {
    // Starting at 20, the 19 calls end at count 39, before the next pose is drawn.
    g.figureTick = 20;
    g.figurePose = c.pose;
    EXPECT_EQ(Frames(19), c.frames) << int(c.pose);
  }
}

TEST_F(TickFigureTest, PoseIsDrawnEveryTwentyTicks) {
  std::set<int> poses;
  for (int i = 0; i < 200; ++i) {
    g.figureTick = 19;
    TickFigure(g, machine);
    poses.insert(g.figurePose);
  }
  EXPECT_EQ(poses, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(TickFigureTest, GestureAfterTwoHundredTicksThenStartsOver) {
  g.figureTick = 199;
  EXPECT_EQ(Frames(12), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 8, 7}));
  TickFigure(g, machine);
  EXPECT_EQ(g.figureTick, 0);
  EXPECT_EQ(g.figureFrame, 7);
}

TEST_F(TickFigureTest, LostBallFramesHoldAndReturnToIdle) {
  g.figureTick = 57;
  g.ballInRoom = 0;
  TickFigure(g, machine);
  EXPECT_EQ(g.figureTick, 211);
  // Eleven calls take the count from 211 to 222; the last three hold it there on frame 19.
  EXPECT_EQ(Frames(14), (std::vector<int>{15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 19, 19, 19, 19}));
  EXPECT_EQ(g.figureTick, 222);
  g.ballInRoom = 1;
  TickFigure(g, machine);
  EXPECT_EQ(g.figureTick, 0);
}

}  // namespace
}  // namespace qrk::test
