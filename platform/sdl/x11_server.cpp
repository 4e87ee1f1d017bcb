#include "platform/sdl/x11_server.h"

#include <SDL_syswm.h>

#include <initializer_list>

namespace qrk::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

Display* X11Display(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The window named by w's property of that name, or None.
::Window WindowProperty(Display* display, ::Window w, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window named = None;
  if (XGetWindowProperty(display, w, property, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = *reinterpret_cast<::Window*>(data);
  }
  if (data) XFree(data);
  return named;
}

}  // namespace

bool MayHaveHardwareGl(SDL_Window* window) {
  Display* display = X11Display(window);
  if (!display) return true;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, extension, &opcode, &event, &error)) return true;
  }
  return false;
}

bool HasWindowManager(SDL_Window* window) {
  Display* display = X11Display(window);
  if (!display) return true;
  // A running manager (EWMH) names a window of its own on the root window,
  // and that window names itself. A manager that has quit may leave the
  // root's property naming a window that is gone: asking that window is
  // an error, which must not end the program.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  const ::Window named = WindowProperty(display, DefaultRootWindow(display), check);
  if (named == None) return false;
  XSync(display, False);
  auto* previous = XSetErrorHandler(&IgnoreError);
  const bool running = WindowProperty(display, named, check) == named;
  XSync(display, False);
  XSetErrorHandler(previous);
  return running;
}

#else

bool MayHaveHardwareGl(SDL_Window*) { return true; }
bool HasWindowManager(SDL_Window*) { return true; }

#endif

}  // namespace qrk::sdl
