/*
 * Lets the scripted backend do its work and then mirrors pages, captions and sound to the web
 * page. SetGraphics ties the page's clock to the scripted one, so it has to come before the first
 * PageShown for the pacing there to hold. A request to close is remembered for good and handed on
 * by PumpEvents, armed anew by each page shown and each Idle.
 */
#include "platform/web/watched_backend.h"

#include "platform/close_request.h"
#include "platform/web/web_page.h"

namespace qrk {

namespace {

// As fast as it can, a run lets the browser show a page and take input
// this often.
constexpr int64_t kTurnMicros = 40000;

}  // namespace

WatchedBackend::WatchedBackend(Backend& scripted, bool realSpeed)
    : scripted_(scripted), realSpeed_(realSpeed) {}

void WatchedBackend::ErrorLine(std::string_view line) { web::ConsoleLine(line, true); }

void WatchedBackend::SetCaption(std::string_view caption) {
  scripted_.SetCaption(caption);
  web::SetCaption(caption);
}

bool WatchedBackend::SetGraphics(bool on) {
  const bool available = scripted_.SetGraphics(on);
  web::ShowGraphics(on && available);
  // With the page's clock at 5000000 and the scripted one at 200000, the start is 4800000; a page
  // at scripted 300000 is then due at 5100000.
  startMicros_ = lastTurnMicros_ = web::NowMicros() - scripted_.Microseconds();
  return available;
}

void WatchedBackend::PageShown(const VideoAdapter& video) {
  scripted_.PageShown(video);
  // One delivery per page or Idle, however often PumpEvents is called in between.
  if (closeRequested_) escDue_ = true;
  const int64_t now = web::NowMicros();
  if (realSpeed_) {
    web::ShowPage(video);
    // Measured from the fixed start, so a late page or the fraction of a millisecond cut off below
    // is made up at the next page instead of adding up.
    const int64_t ahead = startMicros_ + scripted_.Microseconds() - now;
    web::Sleep(static_cast<uint32_t>(ahead > 0 ? ahead / 1000 : 0));
  } else if (now - lastTurnMicros_ >= kTurnMicros) {
    web::ShowPage(video);
    // Even a sleep of zero lets the browser draw and handle its events.
    web::Sleep(0);
    lastTurnMicros_ = web::NowMicros();
  }
}

void WatchedBackend::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  scripted_.PumpEvents(keyboard, mouse);
  if (web::TakeInput(nullptr, nullptr)) closeRequested_ = escDue_ = true;
  if (escDue_) {
    escDue_ = false;
    DeliverCloseRequest(keyboard, mouse);
  }
}

void WatchedBackend::Idle() {
  scripted_.Idle();
  if (closeRequested_) escDue_ = true;
}

void WatchedBackend::Tone(uint32_t hz) {
  scripted_.Tone(hz);
  hz_ = hz;
}

void WatchedBackend::Wait(uint32_t milliseconds) {
  scripted_.Wait(milliseconds);
  // Tone only notes the pitch; it is heard for the length of the wait that follows.
  if (realSpeed_) web::Sound(hz_, milliseconds);
}

}  // namespace qrk
