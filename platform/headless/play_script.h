#pragma once
// The script of a play-test: one line each,
//   F key K           K: one printable character, or a key by its name (in
//                     any case): Esc (Escape), Up, Down, Left, Right, Home,
//                     End, PgUp, PgDn, Ins, Del, Enter, Tab, Backspace,
//                     Space, F1 to F10, Ctrl+A to Ctrl+Z
//   F mouse X Y       the pointer moves to screen pixel (X, Y)
//   F press BUTTON    BUTTON: left, right or middle
//   F release BUTTON
//   F shot FILE       frame F as shown, to a picture file
//   F frame-time H    frame F takes H hundredths of a second, instead of
//                     the run's frame time
//   F stop            the run stops at the end of frame F, as at a frame
//                     limit
//   room NAME         the room the script was recorded in (the rest of the
//                     line)
//   -OPTION [VALUE]   an option of the play-test, as on a command line
// where F is the frame, counted from 1 by the pages shown; frames never go
// backwards from one event line to the next. A "#" that starts a line, or
// a word after a complete event, starts a comment. A single character is
// the key as typed ("P" and "p" differ).
//
// A recording of a play-test is such a script: what the play-test was
// given, frame by frame, with the options that shape the run.
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/dos_file.h"
#include "platform/input_event.h"
#include "platform/keyboard_buffer.h"

namespace qrk {

enum class ScriptEventKind : uint8_t { kInput, kShot, kFrameTime, kStop };

// The file of a shot, held apart from its event, so that the many events
// without one (most of a long script's) stay small.
class ShotFile {
 public:
  // Made from a name, and read as one, without a word: it is that name.
  ShotFile() = default;
  ShotFile(std::string name)
      : name_(name.empty() ? nullptr : std::make_unique<std::string>(std::move(name))) {}
  ShotFile(const char* name) : ShotFile(std::string(name)) {}
  ShotFile(const ShotFile& other) : ShotFile(other.Name()) {}
  ShotFile& operator=(const ShotFile& other) { return *this = ShotFile(other); }
  ShotFile(ShotFile&&) noexcept = default;
  ShotFile& operator=(ShotFile&&) noexcept = default;

  const std::string& Name() const;
  operator const std::string&() const { return Name(); }
  bool empty() const { return !name_; }
  bool operator==(const ShotFile& other) const { return Name() == other.Name(); }

 private:
  std::unique_ptr<std::string> name_;
};

struct ScriptEvent {
  int64_t frame = 0;
  ScriptEventKind kind = ScriptEventKind::kInput;
  InputEvent input{};      // kInput
  ShotFile file{};         // kShot
  int32_t hundredths = 0;  // kFrameTime
  int line = 0;            // where it was written
  bool operator==(const ScriptEvent&) const = default;
};

// An option line, its words as written; the play command reads them as it
// reads its command line.
struct ScriptOption {
  int line = 0;
  std::vector<std::string> words;
};

struct PlayScript {
  // In the order written, which is the order of the frames.
  std::vector<ScriptEvent> events;
  std::vector<ScriptOption> options;
  std::string room;  // empty when no room line was written
  // When the text is malformed: the first bad line (from 1) and why.
  int errorLine = 0;
  std::string error;
  bool ok() const { return errorLine == 0; }
};

PlayScript ParsePlayScript(std::string_view text);

// The most a script file may hold, 64 MiB: an hour's recording with input
// at every frame is some 4 MB.
inline constexpr size_t kLargestScript = size_t{64} << 20;

// A script file read and parsed: a regular file, or a pipe or a FIFO (its
// writer waited for, as any reader of one waits) read to its end. Anything
// else (a device such as /dev/zero, a directory, a socket) is refused at
// once with kNotRegularFile, more than kLargestScript bytes with a disk
// read error; script is then empty.
IoStatus ReadPlayScriptFile(std::string_view name, PlayScript& script);

// The line of a script that reads back as the event; empty for a key that
// has no name in scripts (no backend delivers one).
std::string ScriptLine(const ScriptEvent& event);

// A key by its name, in upper or lower case: Esc (or Escape), Up, Down,
// Left, Right, Home, End, PgUp, PgDn, Ins, Del, Enter, Tab, Backspace,
// Space, F1 to F10, and Ctrl+A to Ctrl+Z as Ctrl and the letter.
std::optional<BiosKey> NamedKey(std::string_view name);
// How a script writes a key: the printable character, or its name; a
// character typed as text (without its scan code) by the name of the key
// that types it, which reads back as the same character. Empty when it has
// none.
std::string KeyName(BiosKey key);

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

// The longest a frame can be said to take (frame-time, --frame-time, a
// live frame): a day, in hundredths of a second.
inline constexpr int32_t kLongestFrameTime = kHundredthsPerDay;

// A time of day as H:MM:SS.hh (hours 0 to 23), in hundredths of a second
// since midnight.
std::optional<int32_t> ParseClock(std::string_view text);
// Hundredths of a second as H:MM:SS.hh, the hours as many as there are.
std::string ClockText(int64_t hundredths);

}  // namespace qrk
