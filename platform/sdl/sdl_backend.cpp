#include "platform/sdl/sdl_backend.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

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
  // The name may stand anywhere in the variable, in either case, so a list such as "x11,dummy"
  // counts as asking for dummy.
  return wanted && SDL_strcasestr(wanted, driver) != nullptr;
}

bool IsDirectory(const char* path) {
  struct stat st {};
  return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A Wayland display is a socket in XDG_RUNTIME_DIR unless WAYLAND_DISPLAY
// names one by its full path. Without either it cannot be reached, and
// trying it only prints libwayland's complaint about XDG_RUNTIME_DIR.
bool WaylandReachable() {
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  if (display && display[0] == '/') return true;
  return IsDirectory(SDL_getenv("XDG_RUNTIME_DIR"));
}

// Unless the user chose a video driver, SDL tries its drivers in its own
// order, leaving out Wayland where it cannot be reached.
void ChooseVideoDrivers() {
  if (SDL_getenv("SDL_VIDEODRIVER") || WaylandReachable()) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (std::strcmp(driver, "wayland") == 0) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

SdlBackend::SdlBackend() {
  // The static is initialised once, so the handler is registered a single time however many
  // backends are made.
  static const bool registered = std::atexit(&ShutdownAtExit) == 0;
  (void)registered;
  liveBackend = this;
}

SdlBackend::~SdlBackend() {
  Shutdown();
  // A backend made later may have taken the place; it must stay reachable for the exit handler.
  if (liveBackend == this) liveBackend = nullptr;
}

// Runs from the destructor as well as at exit, so a second call must find nothing left to do. The
// window goes first, while SDL is still running.
void SdlBackend::Shutdown() {
  CloseWindow();
  if (sdlStarted_) {
    SDL_Quit();
    sdlStarted_ = false;
  }
}

void SdlBackend::SetCaption(std::string_view caption) {
  caption_ = std::string(caption);
  if (window_.IsOpen()) SDL_SetWindowTitle(window_.Handle(), caption_.c_str());
}

bool SdlBackend::SetGraphics(bool on) {
  if (on) return OpenWindow();
  CloseWindow();
  return true;
}

bool SdlBackend::OpenWindow() {
  if (window_.IsOpen()) return true;
  if (!sdlStarted_) {
    if (SDL_Init(0) != 0) return false;
    sdlStarted_ = true;
  }
  ChooseVideoDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    ErrorLine(std::string("No display: ") + SDL_GetError());
    return false;
  }
  if (!IsRealDisplay(SDL_GetCurrentVideoDriver())) {
    ErrorLine("No display: only a video driver without a screen is available");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  std::string error;
  if (!window_.Open(caption_, error)) {
    ErrorLine("No display: " + error);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_StartTextInput();
  closeRequested_ = escDue_ = false;
  speakerTried_ = false;
  return true;
}

void SdlBackend::CloseWindow() {
  speaker_.Close();
  if (window_.IsOpen()) {
    SDL_StopTextInput();
    window_.Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void SdlBackend::OpenSpeaker() {
  if (speakerTried_ || !window_.IsOpen()) return;
  // Set before the attempt, so that a missing device is reported once per window and not at every
  // frame.
  speakerTried_ = true;
  std::string error;
  if (!speaker_.Open(error)) ErrorLine("No sound: " + error);
}

void SdlBackend::PageShown(const VideoAdapter& video) {
  if (!window_.IsOpen()) return;
  window_.Show(video);
  if (speakerUsed_) OpenSpeaker();
  if (closeRequested_) escDue_ = true;
}

void SdlBackend::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  if (!window_.IsOpen()) return;
  mouse.SetInstalled(true);
  arrived_.clear();
  TakeInput(arrived_);
  for (const InputEvent& e : arrived_) DeliverInput(e, keyboard, mouse);
  // Tested after the queue is emptied, so the request follows the input that was waiting, and one
  // found in this very pump goes out at once.
  if (escDue_) {
    escDue_ = false;
    DeliverCloseRequest(keyboard, mouse);
  }
}

void SdlBackend::TakeInput(std::vector<InputEvent>& events) {
  if (!window_.IsOpen()) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, events);
}

void SdlBackend::RequestClose() {
  closeRequested_ = true;
  escDue_ = true;
}

bool SdlBackend::DeclineClose() {
  closeRequested_ = escDue_ = false;
  return true;
}

void SdlBackend::HandleEvent(const SDL_Event& e, std::vector<InputEvent>& events) {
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
          for (uint8_t b = 0; b < MouseDriver::kButtons; ++b) {
            events.push_back(ButtonEvent(InputKind::kRelease, b));
          }
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          window_.Redraw();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (sdl::IsFullScreenToggle(e.key.keysym.sym, e.key.keysym.mod)) {
        // A held Alt+Enter repeats; acting on the repeats would flip the window back and forth.
        // They are still swallowed here, so none arrives as Enter.
        if (!e.key.repeat) window_.ToggleFullScreen();
      } else if (auto key = sdl::KeyFromKeyDown(e.key.keysym.sym, e.key.keysym.mod)) {
        events.push_back(KeyEvent(*key));
      }
      break;
    case SDL_TEXTINPUT:
      for (char c : sdl::CharactersFromText(e.text.text))
        events.push_back(KeyEvent({static_cast<uint8_t>(c), ScanCode::kNone}));
      break;
    case SDL_MOUSEMOTION:
      MovePointer(e.motion.x, e.motion.y, events);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The pointer is brought to the place of the click first, so the button event that follows
      // belongs to the right pixel.
      MovePointer(e.button.x, e.button.y, events);
      const int button = sdl::DriverButton(e.button.button);
      if (button < 0) break;
      events.push_back(
          ButtonEvent(e.type == SDL_MOUSEBUTTONDOWN ? InputKind::kPress : InputKind::kRelease,
                      static_cast<uint8_t>(button)));
      break;
    }
    default:
      break;
  }
}

void SdlBackend::MovePointer(int windowX, int windowY, std::vector<InputEvent>& events) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.Handle(), &width, &height);
  const sdl::Point p = sdl::WindowToScreen(windowX, windowY, width, height);
  const auto x = static_cast<int16_t>(p.x), y = static_cast<int16_t>(p.y);
  if (pointer_.Take(x, y)) events.push_back(MouseEvent(x, y));
}

void SdlBackend::PointerMoved(int driverX, int driverY) {
  pointer_.Forget();
  if (!window_.IsOpen() || SDL_GetMouseFocus() != window_.Handle()) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.Handle(), &width, &height);
  // The driver counts two units to a screen column: its x of 200 is column 100. Rows are counted
  // singly.
  const sdl::Point p = sdl::ScreenToWindow(driverX / 2, driverY, width, height);
  SDL_WarpMouseInWindow(window_.Handle(), p.x, p.y);
}

void SdlBackend::Tone(uint32_t hz) {
  // Hertz of 0 is silence and needs no device, but it is still passed on below to end the current
  // tone.
  if (hz != 0) OpenSpeaker();
  speaker_.Tone(hz);
}

void SdlBackend::Wait(uint32_t milliseconds) {
  // Queued before the wait, so the tone sounds during it and not after.
  speaker_.Sound(milliseconds);
  SystemBackend::Wait(milliseconds);
}

void SdlBackend::Idle() {
  // A wait that only a key can end still ends once the window is closed.
  if (closeRequested_) escDue_ = true;
  SystemBackend::Idle();
}

}  // namespace qrk
