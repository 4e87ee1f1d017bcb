#pragma once
// The machine without a window: a virtual clock, input from a script,
// pictures kept in memory, tones logged. A play-test on it is a pure
// function of the room, the seed, the options and the script.
//
// The virtual clock starts at the time of day given and advances only when
// the program lets time pass: each page shown advances it by its frame's
// time (the frame time, or what the script says of that frame), each
// speaker wait by its milliseconds, each busy wait by 1 ms.
//
// Script frames are counted by the pages shown, from 1. The events of
// frame 1 are delivered when the play loop begins its first frame, those of
// frame F right after page F - 1 has been shown. A busy wait shows no
// pages, so while the program waits (for the buttons to come up) each frame
// time of waiting delivers the next frame's events early.
//
// The run ends where the play loop finds, at the end of a frame, that the
// frame limit (or the script's stop) has been reached; nothing is delivered
// to make it end, so the state and the picture are those of that frame in
// any longer run. A wait that nothing left in the script can end (the play
// loop sees to its own) is ended as closing a window ends it: the buttons
// come up and an Esc arrives.
//
// A driver that plays live input (playtest/frame_driver.h) writes the
// script while it runs: at each boundary it adds the input that arrived for
// the frame delivered there, and before each page it says how long the
// frame took. The script as consumed then replays the run exactly.
//
// Only the pages that a shot or the caller asks for are drawn
// (PictureWanted): a frame nobody sees costs no picture, and the run is
// the same whichever pages are drawn.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/play_script.h"

namespace qrk {

struct HeadlessOptions {
  int32_t startTimeOfDay = 12 * 360000;  // hundredths of a second
  int32_t frameTime = 2;                 // hundredths each page advances the clock
  uint64_t seed = 1;
  bool mouseInstalled = true;
  int64_t maxFrames = 360000;
  std::vector<ScriptEvent> events;
  // The pages to draw besides those of the shots, in increasing order; or
  // every page, as a window draws them.
  std::vector<int64_t> drawPages;
  bool drawEveryPage = false;
  // The page the run ends on (LastPageWanted): its last page at the frame
  // limit or a stop, or one its play ends.
  bool drawLastPage = false;
  // The sprite archive the play-test loads, as qroomkit loads its own from
  // the current directory.
  std::string spriteArchive = "sprites.csp";
};

// A picture as shown: video memory and the DAC it is seen through.
struct CapturedFrame {
  std::array<uint8_t, kPageBytes> pixels{};
  std::array<uint8_t, 768> dac{};
};

struct ToneRecord {
  int64_t atMicros;
  uint32_t hz;  // 0: the speaker went silent
};

class HeadlessBackend : public Backend {
 public:
  static constexpr int64_t kNoStop = INT64_MAX;  // a script without a stop

  explicit HeadlessBackend(HeadlessOptions options);

  // Called with each "shot" of the script as its page is shown.
  std::function<void(const std::string& file, const CapturedFrame& frame)> onShot;
  // Called at each boundary, where the events of frames up to `frame` are
  // now due (delivered by the next pump); input added for that frame here
  // is delivered with them.
  std::function<void(int64_t frame)> onBoundary;

  // The play-test's own console lines (its closing empty line) are not
  // what a scripted run reports; they are dropped.
  void ConsoleLine(std::string_view) override {}
  void ErrorLine(std::string_view line) override;
  int64_t Microseconds() override { return run_.micros; }
  int32_t TimeOfDay() override;
  uint64_t RandomSeed() override { return options_.seed; }
  bool SetGraphics(bool on) override;
  bool PictureWanted() override;
  bool LastPageWanted() override { return options_.drawLastPage; }
  void DrawLastPage() { options_.drawLastPage = true; }
  void PageShown(const VideoAdapter& video) override;
  void PageSkipped() override;
  void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) override;
  // As the device of a frame driver (the editor's script playing its
  // test-play): the input due, handed out instead of delivered, and a wait
  // that the script cannot end as the input a close delivers.
  void TakeInput(std::vector<InputEvent>& events) override;
  void PlayStarted() override;
  void Tone(uint32_t hz) override;
  void Wait(uint32_t milliseconds) override;
  void Idle() override;
  bool FrameLimitReached() override;
  bool InputToCome() override;
  bool PicturesToCome() override { return run_.nextShot < shots_.size(); }

  // --- the script written as the run goes ---
  // Input may arrive from outside at any time: a wait is never ended for
  // want of a script, and input is always to come.
  void SetOpenEnded(bool open) { open_ = open; }
  // Input for a frame whose events are not yet all delivered (the one just
  // due at a boundary), after that frame's events so far.
  void AddInput(int64_t frame, const InputEvent& input);
  // How long the frame after the pages shown so far takes, when the script
  // says nothing of it.
  void TimeNextFrame(int32_t hundredths);
  // The run stops at the end of the frame shown last.
  void StopHere();
  // The stop of the script written so far, to be kept over a return to a
  // snapshot (which holds where the run stood, not what its script became).
  void SetStopFrame(int64_t frame) { run_.stopFrame = frame; }
  // A new branch from frame on: the input, frame times and stop of that
  // frame and later ones, not yet consumed, are dropped.
  void DropFrom(int64_t frame);
  // The buttons held by the script's input before frame.
  uint8_t ButtonsHeldBefore(int64_t frame) const;
  // What the run has consumed so far: the input delivered, the frames'
  // times that differ from the frame time, and the stop once reached (or
  // where the run was stopped, at its frame limit), in frame order. A run
  // of that script does exactly what this one did.
  std::vector<ScriptEvent> Consumed(bool stopped = false) const;
  // The script as it stands: before the run, the one it was given (its
  // input, shots, frame times and stop, in frame order).
  std::vector<ScriptEvent> Script() const;

  int64_t PagesShown() const { return run_.pages; }
  // The frame the run stops at, by its script or StopHere; kNoStop for none.
  int64_t StopFrame() const { return run_.stopFrame; }
  // The last page drawn, and the number it was shown as (0 before any).
  bool HasFrame() const { return lastFramePage_ > 0; }
  int64_t LastFramePage() const { return lastFramePage_; }
  const CapturedFrame& LastFrame() const { return lastFrame_; }
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  // Shots whose frame was never shown.
  std::vector<ScriptEvent> ShotsNotTaken() const;

  // Where a run stands: its clock, its pages and its script.
  struct Position {
    int64_t micros = 0;
    int64_t pages = 0;
    int64_t idleMicros = 0;  // busy waiting since the last page or early delivery
    int64_t dueThrough = 0;  // the events of frames up to this one are due
    size_t nextInput = 0;
    size_t nextShot = 0;
    size_t nextDrawPage = 0;
    size_t nextFrameTime = 0;
    int64_t stopFrame = kNoStop;
    bool closeDue = false;  // a wait that the script cannot end
  };
  // The backend's part of a snapshot of a play-test: where it stood, and
  // how long the tone log was then, to which going back cuts it. The
  // pictures kept are those last drawn. (A script written as the run goes
  // is not kept: such a run is not taken back.)
  struct RunState {
    Position position;
    size_t tones = 0;
  };
  RunState SaveRunState() const { return {run_, tones_.size()}; }
  void RestoreRunState(const RunState& state);

 private:
  void NextPage();
  void DeliverThrough(int64_t frame);
  // The next input of the script that is due, or null.
  const InputEvent* TakeDue();
  // The hundredths the frame just shown took.
  int32_t FrameTime();

  HeadlessOptions options_;
  std::vector<ScriptEvent> input_;  // the script's input, in order
  std::vector<ScriptEvent> shots_;
  std::vector<ScriptEvent> frameTimes_;  // in frame order
  bool open_ = false;
  Position run_;
  CapturedFrame lastFrame_;
  int64_t lastFramePage_ = 0;
  std::vector<ToneRecord> tones_;
};

}  // namespace qrk
