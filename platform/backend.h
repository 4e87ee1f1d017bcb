#pragma once
// What a backend supplies to the emulated PC: a console, a clock, a picture,
// input events and a speaker. The SDL backend is the real machine; the
// headless backend runs on a virtual clock with scripted input.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/input_event.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/video_adapter.h"

namespace qrk {

inline constexpr int32_t kHundredthsPerDay = 8640000;

class Backend {
 public:
  virtual ~Backend() = default;

  // One whole line of console output, and one line of the run time's error
  // report (standard error).
  virtual void ConsoleLine(std::string_view line) = 0;
  virtual void ErrorLine(std::string_view line) = 0;

  // Microseconds since the backend started; drives the timer tick.
  virtual int64_t Microseconds() = 0;
  // Time of day in hundredths of a second, 0 to kHundredthsPerDay - 1.
  virtual int32_t TimeOfDay() = 0;
  // Seed for the run time's random generator, "from the clock".
  virtual uint64_t RandomSeed() = 0;
  // Bytes the process can still allocate (see platform/free_memory.h).
  virtual int64_t FreeHeapMemory();

  // The caption of the picture's window: the program and the room played.
  virtual void SetCaption(std::string_view caption) { (void)caption; }

  // Mode 13h is requested (true) or given up (false); returns whether the
  // mode is available after the request.
  virtual bool SetGraphics(bool on) = 0;
  // Whether anybody will see the page the play-test is about to show: a
  // window always does; a scripted run only for the pictures it writes. A
  // page nobody sees is not drawn, and PageSkipped comes instead of
  // PageShown.
  virtual bool PictureWanted() { return true; }
  // Whether the page the play-test ends on is wanted too, when the
  // play-test knows before showing it that the page is its last (the
  // frame's input or play has ended it).
  virtual bool LastPageWanted() { return false; }
  // Video memory has been rewritten by a page copy; show it.
  virtual void PageShown(const VideoAdapter& video) = 0;
  // A frame whose page was not drawn has gone by: it counts as shown, and
  // video memory still holds the last page drawn.
  virtual void PageSkipped() {}

  // Deliver waiting input events into the emulated devices.
  virtual void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) = 0;
  // For a driver that delivers the input itself, at frames' boundaries:
  // the input that has arrived since the last call, in order, instead of
  // pushing it into the devices. A backend without a user has none.
  virtual void TakeInput(std::vector<InputEvent>& events) { (void)events; }
  // The program has moved the mouse pointer (driver coordinates).
  virtual void PointerMoved(int driverX, int driverY) {
    (void)driverX;
    (void)driverY;
  }

  // A device with a timeline of the play-test (the page's): where the play
  // stands, among the frames played so far, and whether it is frozen; and
  // the frame the user has asked for on it since the last call (0: none).
  virtual void ShowPlayPosition(int64_t frame, int64_t frames, bool frozen) {
    (void)frame;
    (void)frames;
    (void)frozen;
  }
  virtual int64_t TakeFrameWanted() { return 0; }

  // Whether the user has closed the window (or a scripted run has been
  // stopped); the backend then delivers an Esc after every page shown.
  virtual bool CloseRequested() const { return false; }
  // Takes the request back, for a program that asks before it ends; false
  // when the backend cannot go on (a stopped script has nothing more).
  virtual bool DeclineClose() { return false; }

  // The play loop has done its set-up and begins its first frame; a
  // scripted backend delivers its first frame's input from here on.
  virtual void PlayStarted() {}

  // Whether the program will sound the speaker at all (not with -ns): a
  // backend can then get its sound ready early, or never.
  virtual void SetSpeakerUsed(bool used) { (void)used; }
  // The speaker: a tone of hz hertz, 0 for silence; and a wait.
  virtual void Tone(uint32_t hz) = 0;
  virtual void Wait(uint32_t milliseconds) = 0;
  // The foreground is waiting for something a tick will change.
  virtual void Idle() = 0;
  // Lets real time pass until Microseconds() reads at least microseconds.
  virtual void SleepUntil(int64_t microseconds) {
    while (Microseconds() < microseconds) Idle();
  }

  // What a scripted backend knows of its run, which the play loop asks at
  // the end of each frame: whether its frame limit has been reached, and
  // whether its script still holds input to deliver or pictures of later
  // frames to take. A user at a window can always press a key.
  virtual bool FrameLimitReached() { return false; }
  virtual bool InputToCome() { return true; }
  virtual bool PicturesToCome() { return false; }
};

}  // namespace qrk
