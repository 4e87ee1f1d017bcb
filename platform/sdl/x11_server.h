#pragma once
// What the X server behind a window offers, for two choices SDL leaves to
// the program. On other video drivers the answers leave the work to SDL.
#include <SDL.h>

namespace qrk::sdl {

// False when OpenGL on the window's display can only be a software
// renderer: an X server without direct rendering (no DRI3, DRI2 or
// NVIDIA's GLX), as Xvfb, VNC servers and remote displays are. Asking
// costs a round trip; making an OpenGL context to find out costs a tenth
// of a second.
bool MayHaveHardwareGl(SDL_Window* window);

// False when no window manager runs on the window's X display, so that
// nothing will make the window full screen on request.
bool HasWindowManager(SDL_Window* window);

}  // namespace qrk::sdl
