// Apart from the rest of the session: Xlib's macros (None, Status, ...)
// would clash with the test framework's names.
#include <X11/Xlib.h>

#include "tests/window/x_session.h"

namespace qrk::test {

bool XSession::CloseWindow(const std::string& window) const {
  Display* display = XOpenDisplay(display_.substr(display_.find(':')).c_str());
  if (!display) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = std::stoul(window);
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, e.xclient.window, False, NoEventMask, &e) != 0;
  XCloseDisplay(display);
  return sent;
}

}  // namespace qrk::test
