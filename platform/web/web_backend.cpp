#include "platform/web/web_backend.h"

#include "platform/web/web_page.h"

namespace qrk {

namespace {

// How often a run that goes as fast as it can shows a page (and gives the
// browser its turn).
constexpr int64_t kLookMicros = 40000;

}  // namespace

void WebBackend::ConsoleLine(std::string_view line) { web::ConsoleLine(line, false); }

void WebBackend::ErrorLine(std::string_view line) { web::ConsoleLine(line, true); }

void WebBackend::SetCaption(std::string_view caption) { web::SetCaption(caption); }

bool WebBackend::SetGraphics(bool on) {
  graphics_ = on;
  closeRequested_ = false;
  pointer_.Forget();
  lastShownMicros_ = Microseconds();
  web::ShowGraphics(on);
  return true;
}

bool WebBackend::PictureWanted() { return Microseconds() - lastShownMicros_ >= kLookMicros; }

void WebBackend::PageShown(const VideoAdapter& video) {
  if (!graphics_) return;
  web::ShowPage(video);
  web::WaitForRefresh();
  // Read after the wait for the refresh, so that a fast run gets its full 40 ms of work before
  // PictureWanted asks for another page.
  lastShownMicros_ = Microseconds();
}

void WebBackend::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  if (!deliversInput_) return;
  // The page has a pointer, as the window has.
  mouse.SetInstalled(true);
  std::vector<InputEvent> events;
  TakeInput(events);
  for (const InputEvent& e : events) DeliverInput(e, keyboard, mouse);
}

void WebBackend::TakeInput(std::vector<InputEvent>& events) {
  if (!graphics_) return;
  size_t kept = events.size();
  if (web::TakeInput(events, frameWanted_)) closeRequested_ = true;
  for (size_t i = kept; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    if (e.kind == InputKind::kMouse && !pointer_.Take(e.x, e.y)) continue;
    events[kept++] = e;
  }
  events.resize(kept);
}

void WebBackend::PointerMoved(int, int) { pointer_.Forget(); }

void WebBackend::ShowPlayPosition(int64_t frame, int64_t frames, bool frozen) {
  web::ShowPlayPosition(frame, frames, frozen);
}

void WebBackend::Wait(uint32_t milliseconds) { web::Sound(hz_, milliseconds); }

void WebBackend::Idle() { web::Sleep(1); }

void WebBackend::SleepUntil(int64_t microseconds) {
  const int64_t ahead = microseconds - Microseconds();
  // Rounded up so as not to wake early: 1500 microseconds ahead sleeps 2 ms.
  if (ahead > 0) web::Sleep(static_cast<uint32_t>((ahead + 999) / 1000));
}

}  // namespace qrk
