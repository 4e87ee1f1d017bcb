#include "platform/sdl/game_window.h"

#include <algorithm>
#include <thread>

#include "platform/sdl/software_renderer.h"
#include "platform/sdl/x11_server.h"

namespace qrk::sdl {

namespace {

// The DAC's colours as pixels of format, or of ARGB8888 without one.
std::array<uint32_t, 256> Colours(const std::array<uint8_t, 768>& dac,
                                  const SDL_PixelFormat* format) {
  std::array<uint32_t, 256> colours;
  for (int i = 0; i < 256; ++i) {
    auto level = [&](int c) { return DacLevelTo8Bit(dac[i * 3 + c]); };
    // Without a format the pixel is opaque ARGB: full red, level 63, becomes 0xFFFF0000.
    colours[i] = format
                     ? SDL_MapRGB(format, level(0), level(1), level(2))
                     : 0xFF000000u | uint32_t{level(0)} << 16 | uint32_t{level(1)} << 8 | level(2);
  }
  return colours;
}

// RowSpan includes its last row, hence the - 1.
constexpr RowSpan kAllRows{0, kScreenHeight - 1};

// The scaler writes 32-bit pixels.
bool SurfaceOf32BitPixels(const SDL_Surface* surface) {
  return surface && surface->format->BytesPerPixel == 4;
}

}  // namespace

bool GameWindow::Open(const std::string& caption, std::string& error) {
  if (window_) return true;
  // These values stand if SDL cannot report the display's bounds.
  SDL_Rect usable{0, 0, 640, 480};
  SDL_GetDisplayUsableBounds(0, &usable);
  const Size size = DefaultWindowSize(usable.w, usable.h);
  // SDL reads this hint when a texture is created, so it must be set before OpenRenderer.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.w, size.h, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  // A driver named through the hint is accepted even if it draws in software. Otherwise a hardware
  // renderer is tried first, then the window's surface, and any renderer at all as the last
  // resort.
  const bool named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const bool opened = ((named || MayHaveHardwareGl(window_)) && OpenRenderer(named)) ||
                      OpenSurface() || OpenRenderer(true);
  if (!opened) {
    // Read before Close, whose SDL calls could replace the message.
    error = SDL_GetError();
    Close();
    return false;
  }
  SDL_DisplayMode mode{};
  // SDL gives a rate of 0 when it is unknown, and the period then keeps its value. 60 Hz makes
  // 16666 microseconds.
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
      mode.refresh_rate > 0) {
    framePeriodMicros_ = 1000000 / mode.refresh_rate;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer
  return true;
}

// An accelerated renderer, with vertical sync where it has it; one that
// draws in software only when keepSoftware.
bool GameWindow::OpenRenderer(bool keepSoftware) {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ && !keepSoftware && RendersInSoftware(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
  }
  // A renderer without its texture is dropped, so a non-null renderer_ means that both exist;
  // PresentThroughRenderer relies on that.
  if (!texture_ && renderer_) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  SDL_RendererInfo info{};
  // Vertical sync is a request that may not be met, so the renderer is asked what it has.
  vsync_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
  return renderer_ != nullptr;
}

bool GameWindow::OpenSurface() {
  // The window's own surface, not one that SDL would put on a texture of
  // the same software OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SurfaceOf32BitPixels(SDL_GetWindowSurface(window_));
}

void GameWindow::Close() {
  if (sharp_) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  sharpSize_ = {0, 0};
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  hasPicture_ = false;
  fullScreen_ = false;
  surfaceSize_ = {0, 0};
}

void GameWindow::Show(const VideoAdapter& video) {
  if (!window_) return;
  const RowSpan rows =
      hasPicture_ ? ChangedRows(shown_.dac, shown_.memory.data(), video.dac, video.memory.data())
                  : kAllRows;
  // An unchanged page still takes a frame's time, or a caller showing pages in a loop would run
  // unpaced.
  if (rows.Empty()) {
    WaitUntilPresentDue(framePeriodMicros_);
    lastPresentMicros_ = Micros();
    return;
  }
  const bool first = !hasPicture_;
  // The copy serves the next comparison and lets Redraw work without the adapter.
  shown_.memory = video.memory;
  shown_.dac = video.dac;
  hasPicture_ = true;
  Present(rows, first);
}

void GameWindow::Redraw() {
  if (hasPicture_) Present(kAllRows, true);
}

void GameWindow::Present(RowSpan rows, bool whole) {
  if (renderer_) {
    PresentThroughRenderer(rows);
  } else {
    PresentThroughSurface(rows, whole);
  }
  lastPresentMicros_ = Micros();
}

void GameWindow::PresentThroughRenderer(RowSpan rows) {
  const std::array<uint32_t, 256> colours = Colours(shown_.dac, nullptr);
  const int begin = rows.first * kScreenWidth, end = (rows.last + 1) * kScreenWidth;
  for (int i = begin; i < end; ++i) pixels_[i] = colours[shown_.memory[i]];
  const SDL_Rect band{0, rows.first, kScreenWidth, rows.last - rows.first + 1};
  SDL_UpdateTexture(texture_, &band, pixels_.data() + begin, kScreenWidth * 4);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const Rect fit = FitPicture(width, height);
  const SDL_Rect target{fit.x, fit.y, fit.w, fit.h};
  // As the surface's scaler does, each screen pixel takes the same share of
  // the window: scaled up by whole pixels, then smoothly down to the size.
  SDL_Texture* sharp = SharpTexture(fit);
  if (sharp && SDL_SetRenderTarget(renderer_, sharp) == 0) {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  } else {
    sharp = texture_;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, sharp, nullptr, &target);
  // Vertical sync paces the frames where the driver has it; sleeping
  // through most of a refresh first keeps a fast machine from spinning,
  // and still leaves the present to meet the next retrace.
  WaitUntilPresentDue(vsync_ ? framePeriodMicros_ * 3 / 4 : framePeriodMicros_);
  SDL_RenderPresent(renderer_);
}

SDL_Texture* GameWindow::SharpTexture(const Rect& fit) {
  const Size size{kScreenWidth * std::max(1, (fit.w + kScreenWidth - 1) / kScreenWidth),
                  kScreenHeight * std::max(1, (fit.h + kScreenHeight - 1) / kScreenHeight)};
  const bool whole = fit.w % kScreenWidth == 0 && fit.h % kScreenHeight == 0;
  if (whole || fit.w < kScreenWidth || fit.h < kScreenHeight ||
      !SDL_RenderTargetSupported(renderer_)) {
    return nullptr;
  }
  if (sharp_ && sharpSize_.w == size.w && sharpSize_.h == size.h) return sharp_;
  if (sharp_) SDL_DestroyTexture(sharp_);
  sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.w,
                             size.h);
  sharpSize_ = size;
  if (sharp_ && SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear) != 0) {
    SDL_DestroyTexture(sharp_);
    sharp_ = nullptr;
  }
  return sharp_;
}

void GameWindow::PresentThroughSurface(RowSpan rows, bool whole) {
  // Fetched for each present, because SDL replaces the surface when the window changes size.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!SurfaceOf32BitPixels(surface)) return;
  // A surface of a new size holds nothing of the old picture, so the changed rows alone would not
  // do.
  if (surface->w != surfaceSize_.w || surface->h != surfaceSize_.h) whole = true;
  if (whole) {
    rows = kAllRows;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const Rect fit = FitPicture(surface->w, surface->h);
  // The pitch is in bytes, so dividing by 4 gives pixels. The result counts in window rows, not
  // page rows.
  const RowSpan written =
      scaler_.Scale(shown_.memory.data(), Colours(shown_.dac, surface->format), fit, rows,
                    static_cast<uint32_t*>(surface->pixels), surface->pitch / 4);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // Recorded only once the pixels are written, so a resize met by a failed lock still forces a
  // whole picture next time.
  surfaceSize_ = {surface->w, surface->h};
  // No vertical sync here: wait for the refresh instead.
  WaitUntilPresentDue(framePeriodMicros_);
  // The whole surface includes the black borders, which the band below leaves out.
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!written.Empty()) {
    const SDL_Rect band{fit.x, written.first, fit.w, written.last - written.first + 1};
    SDL_UpdateWindowSurfaceRects(window_, &band, 1);
  }
}

void GameWindow::ToggleFullScreen() {
  if (!window_) return;
  if (!fullScreen_) {
    // Saved before the window changes, for the way back.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    if (HasWindowManager(window_)) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      // Nothing would grant SDL's request, yet SDL would count the window
      // as full screen, and as the desktop's size even after coming back:
      // the picture would be cut off. Cover the display instead.
      SDL_Rect display{};
      SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    }
  } else {
    // The flag tells which way the window went full screen; a window that was merely resized to
    // cover the display needs no SDL mode change.
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  fullScreen_ = !fullScreen_;
}

void GameWindow::WaitUntilPresentDue(int64_t periodMicros) {
  const int64_t due = lastPresentMicros_ + periodMicros, now = Micros();
  // A frame that is already late goes out at once, and the next period counts from its own
  // present, so lost time is not made up.
  if (now < due) std::this_thread::sleep_for(std::chrono::microseconds(due - now));
}

// The steady clock is not moved by changes to the system time, which could otherwise stretch a
// wait.
int64_t GameWindow::Micros() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start_)
      .count();
}

}  // namespace qrk::sdl
