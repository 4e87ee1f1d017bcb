#pragma once
// The real machine: console and clock of the command line, and while mode
// 13h is on a window that shows video memory (platform/sdl/game_window.h),
// the keyboard and the mouse of that window, and the speaker on the audio
// device. Closing the window acts as Esc.
//
// The audio device is opened only for a program that sounds the speaker,
// once the first frame is shown or at the first tone, whichever comes
// first: it costs nothing before the first frame, and a play-test with -ns
// touches no audio at all.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/sdl/game_window.h"
#include "platform/sdl/sdl_speaker.h"
#include "platform/system_backend.h"

namespace qrk {

class SdlBackend : public SystemBackend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void SetCaption(std::string_view caption) override;
  // Opens the window; false when no display answers.
  bool SetGraphics(bool on) override;
  void PageShown(const VideoAdapter& video) override;
  void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) override;
  void TakeInput(std::vector<InputEvent>& events) override;
  void PointerMoved(int driverX, int driverY) override;
  bool CloseRequested() const override { return closeRequested_; }
  bool DeclineClose() override;
  void SetSpeakerUsed(bool used) override { speakerUsed_ = used; }
  void Tone(uint32_t hz) override;
  void Wait(uint32_t milliseconds) override;
  void Idle() override;

  // Everything SDL holds is given back (also from an exit mid-run).
  void Shutdown();

 private:
  bool OpenWindow();
  void CloseWindow();
  void OpenSpeaker();
  void HandleEvent(const SDL_Event& e, std::vector<InputEvent>& events);
  void MovePointer(int windowX, int windowY, std::vector<InputEvent>& events);
  void RequestClose();

  std::string caption_ = "qroomkit";
  bool sdlStarted_ = false;
  sdl::GameWindow window_;
  sdl::SdlSpeaker speaker_;
  bool speakerUsed_ = false;
  bool speakerTried_ = false;  // opened, or found missing and said so
  bool closeRequested_ = false;
  bool escDue_ = false;
  PointerMoves pointer_;
  std::vector<InputEvent> arrived_;  // PumpEvents' own, kept for its capacity
};

}  // namespace qrk
