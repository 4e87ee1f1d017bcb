#include "platform/web/web_backend.h"

#include "platform/close_request.h"
#include "platform/web/web_page.h"

namespace qrk {

void WebBackend::ConsoleLine(std::string_view line) { web::ConsoleLine(line, false); }

void WebBackend::ErrorLine(std::string_view line) { web::ConsoleLine(line, true); }

void WebBackend::SetCaption(std::string_view caption) { web::SetCaption(caption); }

bool WebBackend::SetGraphics(bool on) {
  graphics_ = on;
  closeRequested_ = escDue_ = false;
  web::ShowGraphics(on);
  return true;
}

void WebBackend::PageShown(const VideoAdapter& video) {
  if (!graphics_) return;
  web::ShowPage(video);
  web::WaitForRefresh();
  if (closeRequested_) escDue_ = true;
}

void WebBackend::PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  if (!graphics_) return;
  mouse.SetInstalled(true);
  if (web::TakeInput(&keyboard, &mouse)) closeRequested_ = escDue_ = true;
  if (escDue_) {
    escDue_ = false;
    DeliverCloseRequest(keyboard, mouse);
  }
}

void WebBackend::Wait(uint32_t milliseconds) {
  web::Sound(hz_, milliseconds);
  SystemBackend::Wait(milliseconds);
}

void WebBackend::Idle() {
  // A wait that only a key can end still ends once the page asks.
  if (closeRequested_) escDue_ = true;
  web::Sleep(1);
}

}  // namespace qrk
