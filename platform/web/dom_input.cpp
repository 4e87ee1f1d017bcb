#include "platform/web/dom_input.h"

namespace qrk::web {

namespace {

struct KeyEntry {
  std::string_view key;
  BiosKey bios;
};

// The number pad's keys arrive under these names without Num Lock, and as
// digits with it.
constexpr KeyEntry kKeys[] = {
    {"Escape", {27, 1}},  {"Enter", {13, 28}},    {"Backspace", {8, 14}}, {"Tab", {9, 15}},
    {"ArrowUp", {0, 72}}, {"ArrowDown", {0, 80}}, {"ArrowLeft", {0, 75}}, {"ArrowRight", {0, 77}},
    {"Home", {0, 71}},    {"End", {0, 79}},       {"PageUp", {0, 73}},    {"PageDown", {0, 81}},
    {"Insert", {0, 82}},  {"Delete", {0, 83}},    {"F1", {0, 59}},        {"F2", {0, 60}},
    {"F3", {0, 61}},      {"F4", {0, 62}},        {"F5", {0, 63}},        {"F6", {0, 64}},
    {"F7", {0, 65}},      {"F8", {0, 66}},        {"F9", {0, 67}},        {"F10", {0, 68}},
};

}  // namespace

std::optional<BiosKey> KeyFromDom(std::string_view key, bool alt) {
  if (IsFullScreenToggle(key, alt)) return std::nullopt;
  if (key.size() == 1) {
    if (alt || key[0] < ' ' || key[0] > '~') return std::nullopt;
    return BiosKey{static_cast<uint8_t>(key[0]), 0};
  }
  for (const KeyEntry& e : kKeys) {
    if (e.key == key) return e.bios;
  }
  return std::nullopt;
}

bool IsFullScreenToggle(std::string_view key, bool alt) { return alt && key == "Enter"; }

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
