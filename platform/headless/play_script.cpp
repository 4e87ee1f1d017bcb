#include "platform/headless/play_script.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/control_characters.h"

namespace qrk {

namespace {

// One spelling of a key. Two entries may share a key: a search by name accepts either, a search by
// key stops at the first.
struct KeyNameEntry {
  std::string_view name;
  BiosKey key;
};

// The first name of a key is the one a recording writes.
constexpr KeyNameEntry kKeyNames[] = {
    {"Esc", kEscKey},
    {"Escape", kEscKey},
    {"Up", SpecialKey(ScanCode::kUp)},
    {"Down", SpecialKey(ScanCode::kDown)},
    {"Left", SpecialKey(ScanCode::kLeft)},
    {"Right", SpecialKey(ScanCode::kRight)},
    {"Home", SpecialKey(ScanCode::kHome)},
    {"PgDn", SpecialKey(ScanCode::kPgDn)},
    {"Ins", SpecialKey(ScanCode::kIns)},
    {"End", SpecialKey(ScanCode::kEnd)},
    {"PgUp", SpecialKey(ScanCode::kPgUp)},
    {"Del", SpecialKey(ScanCode::kDel)},
    {"Enter", kEnterKey},
    {"Tab", kTabKey},
    {"Backspace", kBackspaceKey},
    {"Space", kSpaceKey},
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
constexpr std::string_view kCtrlPrefix = "Ctrl+";

// The index is the button number that an InputEvent carries, so the order is part of the meaning.
constexpr std::array<std::string_view, MouseDriver::kButtons> kButtonNames = {"left", "right",
                                                                              "middle"};

// The '\r' lets lines that end in CR LF parse like the others. The newline is not listed because
// lines are cut at it before they are split.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The shortest line an event is written on: "1 stop" and its line end.
constexpr size_t kShortestEventLine = 7;

// The lines whose first word starts with a digit, as an event's frame
// does (blank lines, comments and options take no room for events), and
// no more than the text has room for.
size_t EventLinesAtMost(std::string_view text) {
  size_t lines = 0;
  bool lineStart = true;
  for (const char c : text) {
    if (c == '\n') {
      lineStart = true;
    } else if (lineStart && !IsBlank(c)) {
      lines += c >= '0' && c <= '9' ? 1 : 0;
      lineStart = false;
    }
  }
  return std::min(lines, text.size() / kShortestEventLine + 1);
}

// The words are views into the line, so they are good only as long as its text is. No word is
// empty, which lets the callers look at word[0] without a check.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Blanks at the end of the line leave start at the line's end, and no empty word may come of
    // them.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Folds A to Z only, whatever the locale. The sizes are compared first because std::equal takes
// its length from a alone.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string Quoted(std::string_view word) { return "'" + ShowControlCharacters(word) + "'"; }

// Space is left out: it separates words, so a script can only give it by the name "Space".
bool IsPrintable(uint8_t c) { return c >= '!' && c <= '~'; }

// The length decides: one character is the key as typed, with no scan code ("a" gives character 97
// and kNone), and anything longer must be a name. A character that takes several bytes in UTF-8
// therefore ends as an unknown key.
std::string ParseKey(std::string_view arg, BiosKey& key) {
  if (arg.size() == 1) {
    if (!IsPrintable(static_cast<uint8_t>(arg[0]))) return "the key must be a printable character";
    key = {static_cast<uint8_t>(arg[0]), ScanCode::kNone};
    return {};
  }
  if (const std::optional<BiosKey> named = NamedKey(arg)) {
    key = *named;
    return {};
  }
  return "unknown key " + Quoted(arg) +
         " (one character, or Esc, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, "
         "Enter, Tab, Backspace, Space, F1 to F10, Ctrl+A to Ctrl+Z)";
}

std::string ParseButton(std::string_view arg, uint8_t& button) {
  for (size_t b = 0; b < kButtonNames.size(); ++b) {
    if (arg == kButtonNames[b]) {
      button = static_cast<uint8_t>(b);
      return {};
    }
  }
  return "the button must be left, right or middle, not " + Quoted(arg);
}

// Parses one event from its words; returns the error, empty when it is good.
std::string ParseEvent(const std::vector<std::string_view>& words, ScriptEvent& event) {
  // words[0] exists because blank lines never get here.
  auto frame = ParseWholeNumber<int64_t>(words[0], 1, INT64_MAX);
  if (!frame) return "the frame must be a whole number from 1 on, not " + Quoted(words[0]);
  event.frame = *frame;
  if (words.size() < 2) return "an event must follow the frame";
  const std::string_view what = words[1];
  // How many words the event takes after its name; the checks below rest on it, so a new kind of
  // event must set it when it is not 1.
  size_t arguments = 1;
  InputEvent& input = event.input;
  if (what == "key") {
    input.kind = InputKind::kKey;
  } else if (what == "mouse") {
    input.kind = InputKind::kMouse;
    arguments = 2;
  } else if (what == "press" || what == "release") {
    input.kind = what == "press" ? InputKind::kPress : InputKind::kRelease;
  } else if (what == "shot") {
    event.kind = ScriptEventKind::kShot;
  } else if (what == "frame-time") {
    event.kind = ScriptEventKind::kFrameTime;
  } else if (what == "stop") {
    event.kind = ScriptEventKind::kStop;
    arguments = 0;
  } else {
    return "unknown event " + Quoted(what) +
           " (key, mouse, press, release, shot, frame-time or stop)";
  }
  // From here on words[2], and for the mouse words[3], can be read without another check.
  if (words.size() < 2 + arguments) {
    return Quoted(what) + " needs " + std::to_string(arguments) +
           (arguments == 1 ? " argument" : " arguments");
  }
  // Only a word past the arguments can start a comment, so "5 key #" presses the key '#', while "5
  // stop now" is an error and "5 stop #now" is not.
  if (words.size() > 2 + arguments && words[2 + arguments][0] != '#') {
    return "unexpected " + Quoted(words[2 + arguments]) + " after the event";
  }
  switch (event.kind) {
    case ScriptEventKind::kShot:
      event.file = std::string(words[2]);
      return {};
    case ScriptEventKind::kFrameTime: {
      auto h = ParseWholeNumber<int32_t>(words[2], 0, kLongestFrameTime);
      if (!h) {
        return "the frame time must be hundredths of a second, 0 to " +
               std::to_string(kLongestFrameTime);
      }
      event.hundredths = *h;
      return {};
    }
    case ScriptEventKind::kStop:
      return {};
    // The default kind, which key, mouse, press and release leave as it is; input.kind tells them
    // apart below.
    case ScriptEventKind::kInput:
      break;
  }
  switch (input.kind) {
    case InputKind::kKey:
      return ParseKey(words[2], input.key);
    case InputKind::kMouse: {
      auto x = ParseWholeNumber<int16_t>(words[2], 0, 319);
      auto y = ParseWholeNumber<int16_t>(words[3], 0, 199);
      if (!x || !y) return "the pointer must be on the screen: x 0 to 319, y 0 to 199";
      input.x = *x;
      input.y = *y;
      return {};
    }
    case InputKind::kPress:
    case InputKind::kRelease:
      return ParseButton(words[2], input.button);
  }
  return {};
}

// "-me", "--seed": an option; "-1" is a frame, if a bad one.
bool IsOptionWord(std::string_view word) {
  // Other words with a dash, such as "-M", go on to ParseEvent and fail there as a bad frame.
  return word.size() >= 2 && word[0] == '-' &&
         (word[1] == '-' || (word[1] >= 'a' && word[1] <= 'z'));
}

// The words of an option line up to its comment.
ScriptOption OptionOf(const std::vector<std::string_view>& words, int line) {
  ScriptOption option{line, {}};
  for (std::string_view w : words) {
    // Only a '#' at the start of a word ends the option: "--seed 5 # note" keeps two words, and
    // "a#b" stays whole.
    if (w[0] == '#') break;
    option.words.emplace_back(w);
  }
  return option;
}

// What follows "room" on its line, without the blanks around it.
std::string RestOfLine(std::string_view line, std::string_view word) {
  // The word is the first on its line, with only blanks before it, so find cannot hit a later
  // copy. A '#' is not special here: "room  Hall #2 " gives "Hall #2".
  std::string_view rest = line.substr(line.find(word) + word.size());
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  return std::string(rest);
}

}  // namespace

const std::string& ShotFile::Name() const {
  static const std::string kNone;
  return name_ ? *name_ : kNone;
}

std::optional<BiosKey> NamedKey(std::string_view name) {
  for (const KeyNameEntry& k : kKeyNames) {
    if (EqualsIgnoringCase(name, k.name)) return k.key;
  }
  // The length must be exactly the prefix and one character, six in all, so that name.back() is
  // the whole of what follows the "+".
  if (name.size() == kCtrlPrefix.size() + 1 &&
      EqualsIgnoringCase(name.substr(0, kCtrlPrefix.size()), kCtrlPrefix)) {
    const BiosKey key = CtrlKey(name.back());
    // CtrlKey answers anything but a letter with character 0, so "Ctrl+1" is no key.
    if (key.ascii != 0) return key;
  }
  return std::nullopt;
}

// The order of the searches matters where keys share a character. Character 8 with the Backspace
// scan code is found in the table, with the scan code of H it is "Ctrl+H", and with no scan code
// it falls to the last search and is "Backspace" again.
std::string KeyName(BiosKey key) {
  if (key.scan == ScanCode::kNone && IsPrintable(key.ascii)) return std::string(1, char(key.ascii));
  for (const KeyNameEntry& k : kKeyNames) {
    if (k.key == key) return std::string(k.name);
  }
  // The range check keeps the letter within a to z; the comparison then demands the letter's own
  // scan code as well.
  if (key.ascii >= 1 && key.ascii <= 26 && key == CtrlKey(char('a' + key.ascii - 1))) {
    return std::string(kCtrlPrefix) + char('A' + key.ascii - 1);
  }
  // Character 0 must stay out: it would match the first special key in the table, and an empty key
  // would be written as "Up".
  if (key.scan == ScanCode::kNone && key.ascii != 0) {
    for (const KeyNameEntry& k : kKeyNames) {
      if (k.key.ascii == key.ascii) return std::string(k.name);
    }
  }
  return {};
}

std::string ScriptLine(const ScriptEvent& e) {
  const std::string frame = std::to_string(e.frame) + " ";
  switch (e.kind) {
    case ScriptEventKind::kShot:
      return frame + "shot " + e.file.Name();
    case ScriptEventKind::kFrameTime:
      return frame + "frame-time " + std::to_string(e.hundredths);
    case ScriptEventKind::kStop:
      return frame + "stop";
    case ScriptEventKind::kInput:
      break;
  }
  const InputEvent& input = e.input;
  switch (input.kind) {
    case InputKind::kKey: {
      const std::string name = KeyName(input.key);
      return name.empty() ? std::string() : frame + "key " + name;
    }
    case InputKind::kMouse:
      return frame + "mouse " + std::to_string(input.x) + " " + std::to_string(input.y);
    case InputKind::kPress:
    case InputKind::kRelease:
      if (input.button >= kButtonNames.size()) return {};
      return frame + (input.kind == InputKind::kPress ? "press " : "release ") +
             std::string(kButtonNames[input.button]);
  }
  return {};
}

PlayScript ParsePlayScript(std::string_view text) {
  PlayScript script;
  // Room for every line that can be an event, so that a long script takes
  // its events' room once.
  script.events.reserve(EventLinesAtMost(text));
  int lineNumber = 0;
  size_t start = 0;
  auto fail = [&](std::string error) {
    script.events.clear();
    script.options.clear();
    script.room.clear();
    script.errorLine = lineNumber;
    script.error = std::move(error);
    return script;
  };
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    if (words[0] == "room") {
      script.room = RestOfLine(line, words[0]);
      continue;
    }
    if (IsOptionWord(words[0])) {
      script.options.push_back(OptionOf(words, lineNumber));
      continue;
    }
    ScriptEvent event;
    event.line = lineNumber;
    std::string error = ParseEvent(words, event);
    if (error.empty() && !script.events.empty() && event.frame < script.events.back().frame) {
      error = "frame " + std::to_string(event.frame) + " comes after frame " +
              std::to_string(script.events.back().frame) + ": frames must not go backwards";
    }
    if (!error.empty()) return fail(std::move(error));
    script.events.push_back(std::move(event));
  }
  return script;
}

IoStatus ReadPlayScriptFile(std::string_view name, PlayScript& script) {
  std::vector<uint8_t> bytes;
  const IoStatus status = ReadInputFile(name, kLargestScript, bytes);
  script = status.ok() ? ParsePlayScript(std::string_view(
                             reinterpret_cast<const char*>(bytes.data()), bytes.size()))
                       : PlayScript{};
  return status;
}

// The fields are found from the end, as only the hours vary in length; the shortest text,
// "0:00:00.00", has ten characters. "9:05:07.25" gives 3240000 + 30000 + 700 + 25 = 3270725.
std::optional<int32_t> ParseClock(std::string_view text) {
  if (text.size() < 10 || text[text.size() - 3] != '.' || text[text.size() - 6] != ':' ||
      text[text.size() - 9] != ':') {
    return std::nullopt;
  }
  const auto h = ParseWholeNumber<int32_t>(text.substr(0, text.size() - 9), 0, 23);
  const auto m = ParseWholeNumber<int32_t>(text.substr(text.size() - 8, 2), 0, 59);
  const auto s = ParseWholeNumber<int32_t>(text.substr(text.size() - 5, 2), 0, 59);
  const auto hh = ParseWholeNumber<int32_t>(text.substr(text.size() - 2, 2), 0, 99);
  if (!h || !m || !s || !hh) return std::nullopt;
  return *h * 360000 + *m * 6000 + *s * 100 + *hh;
}

// The hours do not wrap at a day: 8640000 gives "24:00:00.00", which ParseClock does not accept.
// Expects a count that is not negative, as the remainders would carry the sign into each field.
std::string ClockText(int64_t hundredths) {
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02d:%02d.%02d",
                static_cast<long long>(hundredths / 360000),
                static_cast<int>(hundredths / 6000 % 60), static_cast<int>(hundredths / 100 % 60),
                static_cast<int>(hundredths % 100));
  return text;
}

}  // namespace qrk
