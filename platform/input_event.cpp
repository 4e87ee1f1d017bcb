/*
 * Hands an event to the device its kind selects, reading only that kind's fields; whether Push had
 * room for a key is not reported.
 */
#include "platform/input_event.h"

namespace qrk {

void DeliverInput(const InputEvent& event, KeyboardBuffer& keyboard, MouseDriver& mouse) {
  switch (event.kind) {
    case InputKind::kKey:
      keyboard.Push(event.key);
      break;
    case InputKind::kMouse:
      mouse.MoveToScreen(event.x, event.y);
      break;
    case InputKind::kPress:
      mouse.ButtonDown(event.button);
      break;
    case InputKind::kRelease:
      mouse.ButtonUp(event.button);
      break;
  }
}

}  // namespace qrk
