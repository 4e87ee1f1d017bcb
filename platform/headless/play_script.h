#pragma once
// The input script of a headless play-test: one event a line,
//   F key K           K: one printable character, or Esc (Escape), Up, Down,
//                     Left, Right, Home, End, PgUp, PgDn, Ins, Del, Enter,
//                     Tab, Backspace, Space, F1 to F10, Ctrl+A to Ctrl+Z
//   F mouse X Y       the pointer moves to screen pixel (X, Y)
//   F press BUTTON    BUTTON: left or right
//   F release BUTTON
//   F shot FILE       frame F as shown, to a picture file
// where F is the frame, counted from 1 by the pages shown; frames never go
// backwards from one line to the next. A "#" that starts a line, or a word
// after a complete event, starts a comment. Key names may be written in
// any case; a single character is the key as typed ("P" and "p" differ).
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard_buffer.h"

namespace qrk {

enum class ScriptEventKind : uint8_t { kKey, kMouse, kPress, kRelease, kShot };

struct ScriptEvent {
  int64_t frame = 0;
  ScriptEventKind kind = ScriptEventKind::kKey;
  BiosKey key;    // kKey
  int16_t x = 0;  // kMouse: screen pixel
  int16_t y = 0;
  uint8_t button = 0;  // kPress, kRelease: 0 left, 1 right
  std::string file;    // kShot
  int line = 0;        // where it was written
  bool operator==(const ScriptEvent&) const = default;
};

struct PlayScript {
  // In the order written, which is the order of the frames.
  std::vector<ScriptEvent> events;
  // When the text is malformed: the first bad line (from 1) and why.
  int errorLine = 0;
  std::string error;
  bool ok() const { return errorLine == 0; }
};

PlayScript ParsePlayScript(std::string_view text);

// A key by its name, in upper or lower case: Esc (or Escape), Up, Down,
// Left, Right, Home, End, PgUp, PgDn, Ins, Del, Enter, Tab, Backspace,
// Space, F1 to F10, and Ctrl+A to Ctrl+Z as Ctrl and the letter.
std::optional<BiosKey> NamedKey(std::string_view name);

// A whole number in decimal digits from min to max, with nothing around it.
template <typename T>
std::optional<T> ParseWholeNumber(std::string_view text, T min, T max) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return std::nullopt;
  }
  return value;
}

}  // namespace qrk
