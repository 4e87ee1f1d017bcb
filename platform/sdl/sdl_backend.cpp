#include "platform/sdl/sdl_backend.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/close_request.h"
#include "platform/sdl/sdl_input.h"

namespace qrk {

namespace {

// The backend whose SDL state an exit must give back: a run-time error
// ends the program with std::exit while the window may be open.
SdlBackend* liveBackend = nullptr;

void ShutdownAtExit() {
  if (liveBackend) liveBackend->Shutdown();
}

// SDL falls back to drivers that show nothing when no display answers; a
// play-test there would run unseen and never end. They count only when the
// user asked for them by name.
bool IsRealDisplay(const char* driver) {
  if (!driver) return false;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  return wanted && SDL_strcasestr(wanted, driver) != nullptr;
}

}  // namespace

SdlBackend::SdlBackend() {
  static const bool registered = std::atexit(&ShutdownAtExit) == 0;
  (void)registered;
  liveBackend = this;
}

SdlBackend::~SdlBackend() {
  Shutdown();
  if (liveBackend == this) liveBackend = nullptr;
}

void SdlBackend::Shutdown() {
  CloseWindow();
  if (sdlStarted_) {
    SDL_Quit();
    sdlStarted_ = false;
  }
}

void SdlBackend::SetCaption(std::string_view caption) {
  caption_ = std::string(caption);
  if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
}

bool SdlBackend::SetGraphics(bool on) {
  if (on) return OpenWindow();
  CloseWindow();
  return true;
}

bool SdlBackend::OpenWindow() {
  if (window_) return true;
  if (!sdlStarted_) {
    if (SDL_Init(0) != 0) return false;
    sdlStarted_ = true;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ErrorLine(std::string("No display: ") + SDL_GetError());
    return false;
  }
  if (!IsRealDisplay(SDL_GetCurrentVideoDriver())) {
    ErrorLine("No display: only a video driver without a screen is available");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_Rect usable{0, 0, 640, 480};
  SDL_GetDisplayUsableBounds(0, &usable);
  const sdl::Size size = sdl::DefaultWindowSize(usable.w, usable.h);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.w, size.h, SDL_WINDOW_RESIZABLE);
  if (window_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
  }
  if (!texture_) {
    ErrorLine(std::string("No display: ") + SDL_GetError());
    CloseWindow();
    return false;
  }
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
      mode.refresh_rate > 0) {
    framePeriodMicros_ = 1000000 / mode.refresh_rate;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer
  SDL_StartTextInput();
  speaker_.Open();
  closeRequested_ = escDue_ = false;
  shown_ = VideoAdapter{};
  pixels_.fill(0xFF000000u);
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kScreenWidth * 4);
  Present();
  return true;
}

void SdlBackend::CloseWindow() {
  speaker_.Close();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlBackend::PageShown(const VideoAdapter& video) {
  if (!texture_) return;
  if (video.memory == shown_.memory && video.dac == shown_.dac) {
    // Nothing new to show: wait out the refresh as the vertical sync would.
    SleepUntil(lastPresentMicros_ + framePeriodMicros_);
    lastPresentMicros_ = Microseconds();
  } else {
    shown_.memory = video.memory;
    shown_.dac = video.dac;
    std::array<uint32_t, 256> colours;
    for (int i = 0; i < 256; ++i) {
      // Rounded as the palettes of the pictures written to files are.
      auto level = [&](int c) { return (uint32_t{video.dac[i * 3 + c]} * 255 + 31) / 63; };
      colours[i] = 0xFF000000u | level(0) << 16 | level(1) << 8 | level(2);
    }
    for (int i = 0; i < kPageBytes; ++i) pixels_[i] = colours[video.memory[i]];
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kScreenWidth * 4);
    Present();
  }
  if (closeRequested_) escDue_ = true;
}

void SdlBackend::SleepUntil(int64_t micros) {
  const int64_t now = Microseconds();
  if (now < micros) std::this_thread::sleep_for(std::chrono::microseconds(micros - now));
}

void SdlBackend::Present() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const sdl::Rect fit = sdl::FitPicture(width, height);
  const SDL_Rect target{fit.x, fit.y, fit.w, fit.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  // Vertical sync paces the frames where the driver has it; where it does
  // not, sleeping through most of a refresh keeps a fast machine from
  // spinning, and still leaves the present to meet the next retrace.
  SleepUntil(lastPresentMicros_ + framePeriodMicros_ * 3 / 4);
  SDL_RenderPresent(renderer_);
  lastPresentMicros_ = Microseconds();
}

void SdlBackend::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  if (!window_) return;
  mouse.SetInstalled(true);
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, keyboard, mouse);
  if (escDue_) {
    escDue_ = false;
    DeliverCloseRequest(keyboard, mouse);
  }
}

void SdlBackend::RequestClose() {
  closeRequested_ = true;
  escDue_ = true;
}

void SdlBackend::HandleEvent(const SDL_Event& e, KeyboardBuffer& keyboard, MouseDriver& mouse) {
  switch (e.type) {
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestClose();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A button let go outside the window never reports its release.
          for (int b = 0; b < MouseDriver::kButtons; ++b) mouse.ButtonUp(b);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Present();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (sdl::IsFullScreenToggle(e.key.keysym.sym, e.key.keysym.mod)) {
        if (!e.key.repeat) {
          const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
      } else if (auto key = sdl::KeyFromKeyDown(e.key.keysym.sym, e.key.keysym.mod)) {
        keyboard.Push(*key);
      }
      break;
    case SDL_TEXTINPUT:
      for (char c : sdl::CharactersFromText(e.text.text))
        keyboard.PushChar(static_cast<uint8_t>(c));
      break;
    case SDL_MOUSEMOTION:
      MovePointer(e.motion.x, e.motion.y, mouse);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MovePointer(e.button.x, e.button.y, mouse);
      const int button = sdl::DriverButton(e.button.button);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        mouse.ButtonDown(button);
      } else {
        mouse.ButtonUp(button);
      }
      break;
    }
    default:
      break;
  }
}

void SdlBackend::MovePointer(int windowX, int windowY, MouseDriver& mouse) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const sdl::Point p = sdl::WindowToScreen(windowX, windowY, width, height);
  mouse.MoveToScreen(p.x, p.y);
}

void SdlBackend::PointerMoved(int driverX, int driverY) {
  if (!window_ || SDL_GetMouseFocus() != window_) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const sdl::Point p = sdl::ScreenToWindow(driverX / 2, driverY, width, height);
  SDL_WarpMouseInWindow(window_, p.x, p.y);
}

void SdlBackend::Tone(uint32_t hz) { speaker_.Tone(hz); }

void SdlBackend::Wait(uint32_t milliseconds) {
  speaker_.Sound(milliseconds);
  SystemBackend::Wait(milliseconds);
}

void SdlBackend::Idle() {
  // A wait that only a key can end still ends once the window is closed.
  if (closeRequested_) escDue_ = true;
  SystemBackend::Idle();
}

}  // namespace qrk
