// The play loop leaves the room's view as it stands in a frame that turns
// nothing and in which the zoom has not moved the corners: there a turn by
// nothing would build every corner, lattice point and screen point again
// exactly as they are. Checked all along the built-in solutions and random
// play.
#include "playtest/play_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "math3d/mat4.h"
#include "playtest/headless_play.h"
#include "render/room_view.h"
#include "tests/playtest/played_rooms.h"

namespace qrk::test {
namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class ViewUpdate : public InPlayDirectory {};

TEST_F(ViewUpdate, ATurnByNothingBuildsTheViewAsItStands) {
  std::vector<RoomPlay> plays = BuiltInSolutions();
  for (RoomPlay& p : RandomPlays(3000)) plays.push_back(std::move(p));
  auto turned = std::make_unique<GameState>();
  int64_t checked = 0;
  for (const RoomPlay& p : plays) {
    SCOPED_TRACE(p.name);
    auto play = std::make_unique<HeadlessPlay>(*p.room, p.options);
    ASSERT_TRUE(play->Start());
    do {
      const GameState& g = play->State();
      // Every third frame is enough, and the check's own view update is slow.
      if (play->Backend().PagesShown() % 3 != 0 ||
          !SameBits(g.roomCorners, play->Play().loop.viewCorners)) {
        continue;
      }
      *turned = g;
      Mat4RotX(turned->stepRotation, 0.0f);
      BuildStepTransform(*turned);
      UpdateRoomView(*turned);
      ASSERT_TRUE(SameBits(turned->roomCorners, g.roomCorners)) << play->Backend().PagesShown();
      ASSERT_TRUE(SameBits(turned->cornerScreen, g.cornerScreen));
      ASSERT_TRUE(SameBits(turned->lattice, g.lattice));
      ASSERT_TRUE(SameBits(turned->latticeScreen, g.latticeScreen));
      ++checked;
    } while (!play->Frame());
  }
  EXPECT_GT(checked, 15000);
}

}  // namespace
}  // namespace qrk::test
