#pragma once
// The real machine: console and clock of the command line, and while mode
// 13h is on a window that shows video memory through the DAC at 4:3,
// the keyboard and the mouse of that window, and the speaker on the audio
// device. Closing the window acts as Esc.
#include <SDL.h>

#include <array>
#include <string>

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
  void PointerMoved(int driverX, int driverY) override;
  void Tone(uint32_t hz) override;
  void Wait(uint32_t milliseconds) override;
  void Idle() override;

  // Everything SDL holds is given back (also from an exit mid-run).
  void Shutdown();

 private:
  bool OpenWindow();
  void CloseWindow();
  void Present();
  void SleepUntil(int64_t micros);
  void HandleEvent(const SDL_Event& e, KeyboardBuffer& keyboard, MouseDriver& mouse);
  void MovePointer(int windowX, int windowY, MouseDriver& mouse);
  void RequestClose();

  std::string caption_ = "qroomkit";
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  sdl::SdlSpeaker speaker_;
  VideoAdapter shown_;  // memory and DAC of the picture in the window
  std::array<uint32_t, kPageBytes> pixels_{};
  int64_t framePeriodMicros_ = 16667;
  int64_t lastPresentMicros_ = 0;
  bool closeRequested_ = false;
  bool escDue_ = false;
};

}  // namespace qrk
