#pragma once
// A play-test on the headless machine: the room and the options given, run
// to its end or a page at a time, with snapshots to go back to. The play
// tool, the search for a clearing script and the tests run play-tests so.
#include <functional>
#include <memory>
#include <optional>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/keyboard_buffer.h"
#include "platform/machine.h"
#include "playtest/frame_driver.h"
#include "playtest/play_debugger.h"
#include "playtest/play_observer.h"
#include "playtest/play_snapshot.h"
#include "playtest/run_play_test.h"
#include "room/game_state.h"

namespace qrk {

// The frame driver that shows a run's pages as it goes on its device
// (playtest/frame_driver.h): it passes every service on to the headless
// backend it is given, so that the run stays what it is.
using ShowPages = std::function<std::unique_ptr<FrameDriver>(HeadlessBackend& headless)>;

class HeadlessPlay {
 public:
  // room: the room as read, with pushMode and soundOn set; the run is
  // shown as it goes when show is given. The script of options is held
  // once, by the backend (moved in, it is not copied at all).
  HeadlessPlay(const GameState& room, HeadlessOptions options, PlayObserver* observer = nullptr,
               const ShowPages& show = {});
  HeadlessPlay(const HeadlessPlay&) = delete;
  HeadlessPlay& operator=(const HeadlessPlay&) = delete;

  // As PlayRun's.
  bool Start() { return run_.Start(); }
  std::optional<PlayEnd> Frame() { return run_.Frame(); }
  void Finish() { run_.Finish(); }
  // Start, the frames to the end, Finish; a run shown at its pace under the
  // debugger (playtest/play_debugger.h).
  PlayEnd Run();

  // Before Run: the final state and the last page are wanted as drawing
  // every page leaves them. The run draws the page it knows to be its last
  // and keeps the place of an only item without drawing it, so that
  // ReplayDrawn mostly has nothing to play; and it keeps the snapshots that
  // ReplayDrawn starts from (one every kReplayPointFrames frames, the last
  // two kept), so that it plays only the last frames again, and those
  // before the last page with an item.
  void WantTheEnd();

  // A key for the next frame, as the script's key event of that frame
  // delivers it; between two pages.
  void PressKey(BiosKey key) { machine_.Keyboard().Push(key); }

  void Save(PlaySnapshot& out) const { SaveSnapshot(run_.Play(), backend_, out); }
  void Restore(const PlaySnapshot& snapshot) { RestoreSnapshot(run_.Play(), backend_, snapshot); }
  // The observer is told what changes from the state as it stands (after a
  // snapshot of a run that nobody followed is restored).
  void TellFromHere() { run_.Play().events.Start(g_); }

  // A run of the same room and options with no script, for snapshots of
  // this one to be restored into and played on; started.
  std::unique_ptr<HeadlessPlay> Twin(PlayObserver* observer) const;

  // The run once more, silently, drawing the pages that its final state
  // and its last page come from, when this run did not draw them (see
  // PagesDrawn); null when it did. The play-test must have ended. The
  // replay has what the run consumed, with a stop at its last frame; with
  // replay points, it plays from the last of them, and the last page with
  // an item, when that lies before, from the point before that page.
  std::unique_ptr<HeadlessPlay> ReplayDrawn() const;

  HeadlessBackend& Backend() { return backend_; }
  const HeadlessBackend& Backend() const { return backend_; }
  Machine& GetMachine() { return machine_; }
  GameState& State() { return g_; }
  const GameState& State() const { return g_; }
  const PlayTest& Play() const { return run_.Play(); }
  // The driver and the debugger of a shown run; null for one not shown.
  FrameDriver* Driver() { return shown_.get(); }
  PlayDebugger* Debugger() { return debugger_.get(); }

 private:
  const GameState room_;
  const HeadlessOptions options_;
  HeadlessBackend backend_;
  const std::unique_ptr<FrameDriver> shown_;
  Machine machine_;
  GameState g_;
  PlayRun run_;
  std::unique_ptr<PlayDebugger> debugger_;  // for a run shown at its pace

  // A snapshot after the page of that number.
  struct ReplayPoint {
    PlaySnapshot snapshot;
    int64_t page = 0;
  };
  void KeepPoint();
  bool keepPoints_ = false;
  std::vector<ScriptEvent> script_;          // as given: the replay's, so that the points fit it
  std::unique_ptr<ReplayPoint> latest_;      // the last point taken
  std::unique_ptr<ReplayPoint> beforeItem_;  // the last before the last page with an item
};

// How often a run that keeps replay points takes one: a snapshot (8 KB)
// costs about what a frame does.
inline constexpr int64_t kReplayPointFrames = 64;

}  // namespace qrk
