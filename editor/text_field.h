#pragma once
// A line of text as a prompt edits it: the value shown opens selected, so
// that what is typed replaces it; Left, Right, Home and End move the
// caret, Backspace and Del take a character (or the selection) away.
#include <cstddef>
#include <string>

#include "platform/keyboard_buffer.h"

namespace qrk {

struct TextField {
  std::string text;
  size_t caret = 0;       // before text[caret]
  bool selected = false;  // all of the text
  size_t limit = 0;       // the most characters it holds
};

TextField OpenTextField(std::string value, size_t limit);

// Edits the field by the key; false when the key is none of a field's
// (Enter, Esc, Tab and the like), which the field leaves alone.
bool EditTextField(TextField& field, BiosKey key);

}  // namespace qrk
