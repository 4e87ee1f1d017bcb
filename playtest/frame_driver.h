#pragma once
// The one way a play-test is driven frame by frame, with a window or
// without. The play-test always runs on the headless machine
// (platform/headless/headless_backend.h): its virtual clock, its input
// delivered at the frames' boundaries. The driver passes every service on
// to it; a device (the SDL window, a web page) only shows the pages and
// sounds the tones and, in a live run, supplies the user's input and the
// real time: input that arrives during a frame is added to the run's
// script for the next boundary, and each frame's real time becomes its
// frame time. So the script the run consumed, written out, is its
// recording, and replays it exactly without a device; a run with a device
// and one without differ in nothing else. The device may itself be a
// headless machine whose script plays the user (the editor's, when a
// script drives it): its clock is the real one, and once its script is
// spent nobody is there, as at a closed window.
//
// The run is paced to real time: the virtual clock never runs ahead of the
// device's (a scripted run plays at the speed its frame times say, a live
// one keeps within a hundredth behind), and the device is shown every
// page. A scripted run can also go as fast as it runs, shown now and then,
// with nothing of the device's in it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"

namespace qrk {

// The debugger's keys (playtest/play_debugger.h): they never reach the
// game, and no recording holds them.
inline constexpr ScanCode kFreezeKey = ScanCode::kF6;
inline constexpr ScanCode kBackKey = ScanCode::kF7;
inline constexpr ScanCode kStepKey = ScanCode::kF8;
inline constexpr ScanCode kPathKey = ScanCode::kF9;

enum class DriveMode : uint8_t {
  kScript,  // the script gives the input and the frame times; a device's keys still work
  kLive,    // the device's user plays, and each frame takes the time it took
  // The script alone, unpaced and silent: the device is shown only the
  // pages it asks for (PictureWanted), its input goes nowhere (it would
  // land at frames nobody chose), and Esc or closing it stops the run where
  // it is.
  kFast,
};

class FrameDriver : public Backend {
 public:
  // Drives the run of core, shown by device.
  FrameDriver(HeadlessBackend& core, Backend& device, DriveMode mode);
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  // The device's window stays open when the play-test leaves graphics, to
  // show how it ended and to play again in.
  void KeepWindowOpen(bool keep) { keepWindow_ = keep; }
  // A key of the device that stops the run instead of reaching the game.
  void SetStopKey(std::optional<BiosKey> key) { stopKey_ = key; }
  // Asked at each boundary: whether the run is to stop at the end of the
  // frame (so that it can start again).
  std::function<bool()> stopWanted;
  // The run was stopped on request (the stop key, stopWanted).
  bool StopRequested() const { return stopRequested_; }
  DriveMode Mode() const { return mode_; }

  // --- what the debugger (playtest/play_debugger.h) drives ---
  // Under the debugger, the device is shown a page only by ShowPage,
  // between two frames, so that what is drawn over it is of the frame just
  // played; and the debugger's keys are the debugger's.
  void SetDebugged() { debugged_ = true; }
  // Drawn over the pages the device is shown, never into the run's own.
  std::function<void(VideoAdapter& page)> drawOver;
  // Shows the device the last page, with what is drawn over it now.
  void ShowPage();
  // The device's input now, between two frames: kept for the next frame;
  // and whether a stop is wanted (a save of a watched room while frozen).
  void TakeInputNow();
  // The input kept, for the next frame: one played after standing still
  // (its boundary has gone by) takes what was given meanwhile.
  void DeliverKept() { AddPending(core_.PagesShown() + 1); }
  // The debugger's keys taken so far (their scan codes), in order.
  std::vector<ScanCode> TakeDebugKeys() { return std::exchange(debugKeys_, {}); }
  // The frames played until EndReplay are the run's own once more: nobody
  // sees or hears them, they take no real time and no input, and only the
  // page of frame `drawn` is drawn.
  void Replay(int64_t drawn) { replayDrawn_ = drawn; }
  void EndReplay() { replayDrawn_ = 0; }
  // Frozen: the real time stands (the next frame runs when the debugger
  // says, taking the time its script or the frame time gives it).
  void SetFrozen(bool on);
  // The frames up to `frame` are the run's history, played again as they
  // were: their times are kept, pointer moves are not taken, and a key or a
  // click begins a new branch.
  void FollowThrough(int64_t frame) { followThrough_ = frame; }
  // The frame from which a key or click of the device began a new branch
  // (the script beyond dropped) since the last call; 0 for none.
  int64_t TakeBranch() { return std::exchange(branchedAt_, 0); }
  // The device's timeline, if it has one (Backend::ShowPlayPosition).
  void ShowPosition(int64_t frame, int64_t frames, bool frozen) {
    device_.ShowPlayPosition(frame, frames, frozen);
  }
  int64_t TakeFrameWanted() override { return device_.TakeFrameWanted(); }
  // Lets some of the device's real time pass, the run standing.
  void Rest(int64_t micros) { device_.SleepUntil(device_.Microseconds() + micros); }
  // Esc or a close has come: the run is to go on to its end.
  bool EndWanted() const { return closeRequested_ || stopRequested_ || escPending_; }

  // --- Backend: the headless machine's services, shown by the device ---
  void ConsoleLine(std::string_view line) override { core_.ConsoleLine(line); }
  // The run time's error report is for the user, wherever the device shows
  // it.
  void ErrorLine(std::string_view line) override { device_.ErrorLine(line); }
  int64_t Microseconds() override { return core_.Microseconds(); }
  int32_t TimeOfDay() override { return core_.TimeOfDay(); }
  uint64_t RandomSeed() override { return core_.RandomSeed(); }
  // The play-test names its window as qroomkit's; shown by the driver, the
  // window is qroomtool's.
  void SetCaption(std::string_view caption) override;
  bool SetGraphics(bool on) override;
  bool PictureWanted() override;
  bool LastPageWanted() override { return core_.LastPageWanted(); }
  void PageShown(const VideoAdapter& video) override;
  void PageSkipped() override;
  void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) override;
  void PointerMoved(int driverX, int driverY) override { device_.PointerMoved(driverX, driverY); }
  void PlayStarted() override;
  void SetSpeakerUsed(bool used) override { device_.SetSpeakerUsed(used); }
  void Tone(uint32_t hz) override;
  void Wait(uint32_t milliseconds) override;
  void Idle() override;
  // The user closed the device's window: the run ends as by Esc.
  bool CloseRequested() const override { return closeRequested_; }
  bool DeclineClose() override;
  // At the frame limit, or on a stop request; either way the script
  // consumed ends with a stop there.
  bool FrameLimitReached() override;
  bool InputToCome() override { return core_.InputToCome(); }
  bool PicturesToCome() override { return core_.PicturesToCome(); }

 private:
  // Before a frame is counted as shown: in a live run, the time it took.
  void TimeFrame();
  void TakeDeviceInput();
  void AtBoundary(int64_t frame);
  void AddPending(int64_t frame);
  void Add(int64_t frame, const InputEvent& input);
  // Waits until the device's clock has caught up with the virtual one.
  void Pace();
  bool Replaying() const { return replayDrawn_ > 0; }
  // Whether the frames played follow a script (given, or the history gone
  // back over) rather than the user.
  bool Following() const;
  void Branch(int64_t frame);
  void Rebase() { realStart_ = device_.Microseconds() - core_.Microseconds(); }

  HeadlessBackend& core_;
  Backend& device_;
  DriveMode mode_;
  bool keepWindow_ = false;
  std::optional<BiosKey> stopKey_;
  int64_t realStart_ = 0;  // the device's clock when the virtual one read 0
  std::vector<InputEvent> arrived_;
  std::vector<InputEvent> pending_;  // arrived, for the next boundary
  uint8_t held_ = 0;                 // buttons held by the input added
  bool closeRequested_ = false;
  bool stopRequested_ = false;
  bool releasedAll_ = false;  // a scripted run's buttons, once, for its end
  bool debugged_ = false;
  int64_t replayDrawn_ = 0;  // replaying while above 0
  bool frozen_ = false;
  bool escPending_ = false;
  int64_t followThrough_ = 0;
  int64_t branchedAt_ = 0;
  std::vector<ScanCode> debugKeys_;
  std::unique_ptr<VideoAdapter> page_, shown_;  // the last page; it with what is drawn over it
};

}  // namespace qrk
