#pragma once
// What a backend delivers when the user closes the program's window (or a
// scripted run is stopped): every button comes up, so that no wait for the
// buttons can hang, and an Esc arrives as the last key waiting, so that
// the play loop ends after the frame that reads it.
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"

namespace qrk {

inline void DeliverCloseRequest(KeyboardBuffer& keyboard, MouseDriver& mouse) {
  for (int b = 0; b < MouseDriver::kButtons; ++b) mouse.ButtonUp(b);
  if (!keyboard.Push(kEscKey)) {
    keyboard.Clear();
    keyboard.Push(kEscKey);
  }
}

}  // namespace qrk
