#pragma once
// How the page's events become the PC's: a keydown's KeyboardEvent.key as
// the BIOS buffers the key, a pointer button as the driver's. Pure
// functions, so that they are tested without a browser.
#include <optional>
#include <string_view>

#include "platform/keyboard_buffer.h"

namespace qrk::web {

// A key pressed (or repeating), named by the browser (KeyboardEvent.key),
// with Alt held or not: a printable character as itself, the keys the BIOS
// buffers without a character (Esc, Enter, Backspace, Tab, the cursor
// block, F1 to F10) with their scan codes. Characters typed with Alt, and
// Alt+Enter, are the browser's own (as are keys with Ctrl or Meta, which
// the page keeps for the browser).
std::optional<BiosKey> KeyFromDom(std::string_view key, bool alt);

// Alt+Enter switches between the page and the full screen.
bool IsFullScreenToggle(std::string_view key, bool alt);

// The emulated driver's button for a DOM button (MouseEvent.button); -1
// for none.
int DriverButton(int domButton);

}  // namespace qrk::web
