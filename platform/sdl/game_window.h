#pragma once
// The window of mode 13h: video memory through the DAC at 4:3, as large
// as fits, letterboxed, nearest-neighbour.
//
// The picture goes through SDL's accelerated renderer where that is a GPU.
// Where it is a software OpenGL (Mesa's llvmpipe, on machines without a
// GPU, in virtual machines, under Xvfb), scaling 320 x 200 up through GL
// costs several times what the whole program does; there the window scales
// the picture itself into its surface, only the rows that changed. A
// renderer asked for by name (SDL_RENDER_DRIVER) is used as it is.
//
// Either way presents are paced to the display's refresh (the renderer's
// vertical sync, or a wait for it), and an unchanged picture is not
// presented again.
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/sdl_input.h"
#include "platform/video_adapter.h"

namespace qrk::sdl {

class GameWindow {
 public:
  GameWindow() = default;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow() { Close(); }

  // Opens the window on the video subsystem SDL has started; false, with
  // the reason in error, when it cannot.
  bool Open(const std::string& caption, std::string& error);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Handle() const { return window_; }

  // Video memory has been rewritten: presents it if it changed; waits for
  // the display's next refresh either way, as vertical sync does.
  void Show(const VideoAdapter& video);
  // The window was uncovered or resized: the whole picture again.
  void Redraw();
  // Full screen and back, to the window's size and place before.
  void ToggleFullScreen();

 private:
  bool OpenRenderer(bool keepSoftware);
  bool OpenSurface();
  void Present(RowSpan rows, bool whole);
  void PresentThroughRenderer(RowSpan rows);
  SDL_Texture* SharpTexture(const Rect& fit);
  void PresentThroughSurface(RowSpan rows, bool whole);
  void WaitUntilPresentDue(int64_t periodMicros);
  int64_t Micros() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The picture at a whole multiple of its size, no smaller than the
  // window's, to be scaled down into it smoothly; none while the window is
  // a whole multiple itself, or where the renderer cannot draw into one.
  SDL_Texture* sharp_ = nullptr;
  Size sharpSize_{0, 0};
  bool vsync_ = false;
  PictureScaler scaler_;
  Size surfaceSize_{0, 0};  // of the surface last drawn into
  VideoAdapter shown_;      // memory and DAC of the picture in the window
  bool hasPicture_ = false;
  std::array<uint32_t, kPageBytes> pixels_{};  // the renderer's texture
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  int64_t framePeriodMicros_ = 16667;
  int64_t lastPresentMicros_ = 0;
  bool fullScreen_ = false;
  SDL_Rect windowed_{};  // place and size before full screen
};

}  // namespace qrk::sdl
