// A play-test taken back to a snapshot goes on exactly as the run it was
// taken from went on: in the same run after other frames have been played,
// and in another run of the same room, also in the middle of a pause.
#include "playtest/play_snapshot.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "playtest/headless_play.h"
#include "playtest/state_json.h"
#include "tests/playtest/played_rooms.h"

namespace qrk::test {
namespace {

struct Played {
  std::unique_ptr<HeadlessPlay> play;
  std::map<std::string, std::array<uint8_t, kPageBytes>> shots;
  std::optional<PlayEnd> end;

  explicit Played(const RoomPlay& p) : play(std::make_unique<HeadlessPlay>(*p.room, p.options)) {
    play->Backend().onShot = [this](const std::string& file, const CapturedFrame& frame) {
      shots[file] = frame.pixels;
    };
    EXPECT_TRUE(play->Start());
  }
  // Frames up to the given one, or to the end.
  void PlayTo(int64_t frame) {
    while (!end && play->Backend().PagesShown() < frame) end = play->Frame();
  }
  void PlayToEnd() { PlayTo(INT64_MAX); }
};

void ExpectSameEnd(const Played& a, const Played& b, size_t tonesFrom) {
  EXPECT_EQ(a.end, b.end);
  EXPECT_EQ(a.play->Backend().PagesShown(), b.play->Backend().PagesShown());
  EXPECT_EQ(StateToJson(a.play->State()), StateToJson(b.play->State()));
  const std::vector<ToneRecord>& ta = a.play->Backend().Tones();
  const std::vector<ToneRecord>& tb = b.play->Backend().Tones();
  ASSERT_EQ(ta.size() - tonesFrom, tb.size());
  for (size_t i = 0; i < tb.size(); ++i) {
    EXPECT_EQ(ta[tonesFrom + i].atMicros, tb[i].atMicros);
    EXPECT_EQ(ta[tonesFrom + i].hz, tb[i].hz);
  }
  for (const auto& [file, picture] : b.shots) {
    EXPECT_TRUE(a.shots.count(file) && a.shots.at(file) == picture) << file;
  }
}

class Snapshots : public InPlayDirectory {};

TEST_F(Snapshots, ARestoredRunGoesOnAsTheRunThatNeverStopped) {
  std::vector<RoomPlay> plays = RandomPlays(2500);
  const std::vector<RoomPlay> solutions = BuiltInSolutions();
  for (size_t i = 0; i < solutions.size(); i += 8) plays.push_back(solutions[i]);
  // A drag under way at the snapshots of frames 13 and 20, which ends
  // soon after: a restored run that lost count of the ticks it has been
  // held would take it for a click.
  RoomPlay drag = solutions.front();
  drag.name += " dragged";
  drag.options.events = ScriptEvents(
      "1 mouse 160 90\n2 press left\n6 mouse 175 95\n14 mouse 190 100\n16 release left\n"
      "17 press left\n21 mouse 200 120\n23 release left\n");
  drag.options.maxFrames = 40;
  plays.push_back(drag);
  bool pausedOnce = false;
  for (const RoomPlay& p : plays) {
    SCOPED_TRACE(p.name);
    Played straight(p);
    straight.PlayToEnd();
    const int64_t frames = straight.play->Backend().PagesShown();
    for (const int64_t at : {int64_t{1}, frames / 3, frames / 2}) {
      SCOPED_TRACE("snapshot at frame " + std::to_string(at));
      Played stopped(p);
      stopped.PlayTo(at);
      auto snapshot = std::make_unique<PlaySnapshot>();
      stopped.play->Save(*snapshot);
      pausedOnce |= snapshot->loop.inPause;
      // Play on a while, then go back.
      stopped.PlayTo(at + 300);
      stopped.end.reset();
      stopped.play->Restore(*snapshot);
      stopped.PlayToEnd();
      ExpectSameEnd(straight, stopped, 0);

      Played other(p);
      other.play->Restore(*snapshot);
      other.PlayToEnd();
      ExpectSameEnd(straight, other, snapshot->backend.tones);
    }
  }
  EXPECT_TRUE(pausedOnce) << "no snapshot was taken in a pause";
}

}  // namespace
}  // namespace qrk::test
