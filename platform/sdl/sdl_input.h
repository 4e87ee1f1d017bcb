#pragma once
// How the window's events become the PC's: keys as the BIOS buffers them,
// the pointer's place in the window as a pixel of the 320 x 200 screen.
// Pure functions, so that they are tested without a display.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/keyboard_buffer.h"

namespace qrk::sdl {

// A key pressed (or repeating) that the BIOS delivers without a character
// of text: Esc, Enter, Backspace, Tab, the cursor block and the number pad
// without Num Lock, F1 to F10, Ctrl and a letter. Characters arrive as text
// instead.
std::optional<BiosKey> KeyFromKeyDown(SDL_Keycode key, uint16_t modifiers);

// The characters of a text input event that the BIOS could deliver: the
// printable ASCII ones, in order.
std::string CharactersFromText(const char* utf8);

// Alt+Enter switches between the window and the full screen.
bool IsFullScreenToggle(SDL_Keycode key, uint16_t modifiers);

// The emulated driver's button for a window button; -1 for none.
int DriverButton(uint8_t sdlButton);

struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};

// Where the 320 x 200 picture goes in a drawing area of width x height:
// as large as fits at 4:3 (a mode-13h row is 1.2 times as tall as a column
// is wide), centred.
Rect FitPicture(int width, int height);

struct Size {
  int w, h;
  bool operator==(const Size&) const = default;
};

// The window's first size: the largest whole multiple of 320 x 240 that
// fits in the desktop's usable area, leaving room for a title bar.
Size DefaultWindowSize(int usableWidth, int usableHeight);

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

// The screen pixel under a point of a window of width x height; points on
// the borders around the picture go to the nearest edge pixel.
Point WindowToScreen(int x, int y, int width, int height);

// The window point at the centre of a screen pixel (for moving the system
// pointer where the program put the mouse).
Point ScreenToWindow(int x, int y, int width, int height);

}  // namespace qrk::sdl
