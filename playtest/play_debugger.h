#pragma once
// The play-test as a debugger, for a run that a frame driver shows on a
// device (playtest/frame_driver.h): F6 freezes it (the game sees nothing:
// its clock stands, no key is read), F8 plays one frame, F7 goes back one,
// F9 shows the ball's way behind and ahead. Input given while frozen
// reaches the game in the next frame stepped or run; input given after
// going back begins a new branch from there, and the run's script (its
// recording) is the branch as played.
//
// Going back works as emulators rewind: a snapshot of the headless machine
// is kept every so often, and the frame wanted is played again, unseen,
// from the last snapshot before it. The interval doubles whenever the
// snapshots would pass their budget, so that their memory stays bounded
// however long the play goes on. The ball's way ahead is the headless
// machine run on from a snapshot of the frame, with no input, on a twin of
// the run.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "math3d/vec3.h"
#include "platform/keyboard_buffer.h"
#include "playtest/frame_overlay.h"
#include "playtest/play_observer.h"
#include "playtest/play_snapshot.h"

namespace qrk {

class FrameDriver;
class HeadlessPlay;

inline constexpr size_t kSnapshotBudgetBytes = size_t{48} << 20;

class PlayDebugger {
 public:
  PlayDebugger(HeadlessPlay& play, FrameDriver& driver);
  ~PlayDebugger();
  PlayDebugger(const PlayDebugger&) = delete;
  PlayDebugger& operator=(const PlayDebugger&) = delete;

  // The run opens frozen at frame `frame`, played there unseen at once.
  void OpenAt(int64_t frame) { openAt_ = frame; }
  // The memory the snapshots may take (kSnapshotBudgetBytes unless set).
  void SetSnapshotBudget(size_t bytes) { budget_ = bytes; }
  // Start, the frames with the debugger's keys, Finish: what ended it.
  PlayEnd Run();

  // --- the controls, as the keys work them (and the tests and the page) ---
  void Freeze(bool on);
  bool Frozen() const { return frozen_; }
  // Plays the run again to frame (1 to the last played of this branch),
  // unseen, from the last snapshot before it.
  void GoTo(int64_t frame);
  int64_t Frame() const;
  // The last frame of the branch played so far.
  int64_t LastFrame() const { return head_; }
  // The lines over the frame while frozen or showing the path.
  std::vector<std::string> Lines() const;
  const BallPath& Path() const { return path_; }
  size_t SnapshotBytes() const { return snapshots_.size() * sizeof(PlaySnapshot); }
  int64_t SnapshotInterval() const { return interval_; }

 private:
  struct Kept {
    int64_t frame;
    std::unique_ptr<PlaySnapshot> snapshot;
  };
  // What the run ahead finds first: the block hit.
  class FirstHit : public PlayObserver {
   public:
    void OnEvent(const GameState& g, const PlayEvent& event) override;
    std::optional<CellCoord> cell;
  };

  void AfterFrame();
  void Keep();
  void Thin();
  void DropAfter(int64_t frame);
  void Record();
  void WorkPath();
  void Show();
  // The debugger's keys (and a frame wanted on the timeline) taken and
  // worked, a step left for the caller; whether anything changed.
  bool HandleKeys();
  void WaitWhileFrozen();

  HeadlessPlay& play_;
  FrameDriver& driver_;
  int64_t openAt_ = 0;
  bool frozen_ = false;
  bool pathShown_ = false;
  bool stepWanted_ = false;
  std::deque<ScanCode> keys_;  // taken, not yet worked
  int64_t head_ = 0;
  int64_t interval_ = 1;
  size_t budget_ = kSnapshotBudgetBytes;
  std::vector<Kept> snapshots_;  // in frame order, the first at frame 0
  // Where the ball was after each frame, and the play's microseconds then.
  std::vector<Vec3> ballAt_;
  std::vector<int64_t> microsAt_;
  BallPath path_;
  FirstHit firstHit_;
  std::unique_ptr<HeadlessPlay> twin_;  // the run ahead, made when first wanted
  std::unique_ptr<PlaySnapshot> now_;
};

}  // namespace qrk
