/*
 * Translates the browser's key names and button numbers into the emulated PC's, without keeping
 * any state. A key passes three steps in order: the full-screen combination is refused, a one-byte
 * name is taken as a character, and a longer name is looked up in a table. What none of them
 * accepts comes back as no key, which the caller has to check for.
 */
#include "platform/web/dom_input.h"

namespace qrk::web {

namespace {

struct KeyEntry {
  std::string_view key;
  BiosKey bios;
};

// The keys without a character of text, by the browser's names. The
// number pad's keys arrive under these names without Num Lock, and as
// digits with it.
constexpr KeyEntry kKeys[] = {
    {"Escape", kEscKey},
    {"Enter", kEnterKey},
    {"Backspace", kBackspaceKey},
    {"Tab", kTabKey},
    {"ArrowUp", SpecialKey(ScanCode::kUp)},
    {"ArrowDown", SpecialKey(ScanCode::kDown)},
    {"ArrowLeft", SpecialKey(ScanCode::kLeft)},
    {"ArrowRight", SpecialKey(ScanCode::kRight)},
    {"Home", SpecialKey(ScanCode::kHome)},
    {"End", SpecialKey(ScanCode::kEnd)},
    {"PageUp", SpecialKey(ScanCode::kPgUp)},
    {"PageDown", SpecialKey(ScanCode::kPgDn)},
    {"Insert", SpecialKey(ScanCode::kIns)},
    {"Delete", SpecialKey(ScanCode::kDel)},
    {"F1", SpecialKey(ScanCode::kF1)},
    {"F2", SpecialKey(ScanCode::kF2)},
    {"F3", SpecialKey(ScanCode::kF3)},
    {"F4", SpecialKey(ScanCode::kF4)},
    {"F5", SpecialKey(ScanCode::kF5)},
    {"F6", SpecialKey(ScanCode::kF6)},
    {"F7", SpecialKey(ScanCode::kF7)},
    {"F8", SpecialKey(ScanCode::kF8)},
    {"F9", SpecialKey(ScanCode::kF9)},
    {"F10", SpecialKey(ScanCode::kF10)},
};

}  // namespace

std::optional<BiosKey> KeyFromDom(std::string_view key, bool alt) {
  // Has to come before the table, which would turn Alt+Enter into a plain Enter.
  if (IsFullScreenToggle(key, alt)) return std::nullopt;
  if (key.size() == 1) {
    // Only space to '~' passes. A letter such as é takes two bytes in UTF-8, so it skips this
    // branch and finds no match in the table.
    if (alt || key[0] < ' ' || key[0] > '~') return std::nullopt;
    return BiosKey{static_cast<uint8_t>(key[0]), ScanCode::kNone};
  }
  for (const KeyEntry& e : kKeys) {
    // Alt makes no difference here: Alt+F1 gives the same key as F1.
    if (e.key == key) return e.bios;
  }
  return std::nullopt;
}

bool IsFullScreenToggle(std::string_view key, bool alt) { return alt && key == "Enter"; }

// The browser numbers the middle button 1 and the right one 2, the driver the other way round.
// Further buttons, such as 3 for back, give -1, which must not be used as a button index.
int DriverButton(int domButton) {
  switch (domButton) {
    case 0:
      return 0;  // left
    case 2:
      return 1;  // right
    case 1:
      return 2;  // middle
    default:
      return -1;
  }
}

}  // namespace qrk::web
