#include "editor/text_field.h"

#include <algorithm>
#include <utility>

#include "platform/control_characters.h"

namespace qrk {

TextField OpenTextField(std::string value, size_t limit) {
  const size_t end = value.size();
  return {std::move(value), end, true, limit};
}

bool EditTextField(TextField& f, BiosKey key) {
  const uint8_t c = key.ascii;
  if (!IsControlCharacter(c)) {
    if (f.selected) {
      f.text.clear();
      f.caret = 0;
      f.selected = false;
    }
    if (f.text.size() < f.limit) f.text.insert(f.caret++, 1, static_cast<char>(c));
    return true;
  }
  const bool back = c == kBackspaceChar, del = c == 0 && key.scan == ScanCode::kDel;
  if (back || del) {
    if (f.selected) {
      f.text.clear();
      f.caret = 0;
    } else if (back && f.caret > 0) {
      f.text.erase(--f.caret, 1);
    } else if (del && f.caret < f.text.size()) {
      f.text.erase(f.caret, 1);
    }
    f.selected = false;
    return true;
  }
  if (c != 0) return false;
  switch (key.scan) {
    case ScanCode::kLeft:
      // From a selection, to its start, as text fields go.
      f.caret = f.selected ? 0 : f.caret - (f.caret > 0 ? 1 : 0);
      break;
    case ScanCode::kRight:
      f.caret = f.selected ? f.text.size() : std::min(f.caret + 1, f.text.size());
      break;
    case ScanCode::kHome:
      f.caret = 0;
      break;
    case ScanCode::kEnd:
      f.caret = f.text.size();
      break;
    default:
      return false;
  }
  f.selected = false;
  return true;
}

}  // namespace qrk
