#include "platform/headless/play_script.h"

#include <algorithm>

namespace qrk {

namespace {

struct KeyName {
  std::string_view name;
  BiosKey key;
};

constexpr KeyName kKeyNames[] = {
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string Quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// Parses one event from its words; returns the error, empty when it is good.
std::string ParseEvent(const std::vector<std::string_view>& words, ScriptEvent& event) {
  auto frame = ParseWholeNumber<int64_t>(words[0], 1, INT64_MAX);
  if (!frame) return "the frame must be a whole number from 1 on, not " + Quoted(words[0]);
  event.frame = *frame;
  if (words.size() < 2) return "an event must follow the frame";
  const std::string_view what = words[1];
  size_t arguments = 0;
  if (what == "key") {
    event.kind = ScriptEventKind::kKey;
    arguments = 1;
  } else if (what == "mouse") {
    event.kind = ScriptEventKind::kMouse;
    arguments = 2;
  } else if (what == "press" || what == "release") {
    event.kind = what == "press" ? ScriptEventKind::kPress : ScriptEventKind::kRelease;
    arguments = 1;
  } else if (what == "shot") {
    event.kind = ScriptEventKind::kShot;
    arguments = 1;
  } else {
    return "unknown event " + Quoted(what) + " (key, mouse, press, release or shot)";
  }
  if (words.size() < 2 + arguments) {
    return Quoted(what) + " needs " + std::to_string(arguments) +
           (arguments == 1 ? " argument" : " arguments");
  }
  if (words.size() > 2 + arguments && words[2 + arguments][0] != '#') {
    return "unexpected " + Quoted(words[2 + arguments]) + " after the event";
  }
  const std::string_view arg = words[2];
  switch (event.kind) {
    case ScriptEventKind::kKey: {
      if (arg.size() == 1) {
        if (arg[0] < '!' || arg[0] > '~') return "the key must be a printable character";
        event.key.ascii = static_cast<uint8_t>(arg[0]);
        return {};
      }
      if (const std::optional<BiosKey> key = NamedKey(arg)) {
        event.key = *key;
        return {};
      }
      return "unknown key " + Quoted(arg) +
             " (one character, or Esc, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, "
             "Enter, Tab, Backspace, Space, F1 to F10, Ctrl+A to Ctrl+Z)";
    }
    case ScriptEventKind::kMouse: {
      auto x = ParseWholeNumber<int16_t>(arg, 0, 319);
      auto y = ParseWholeNumber<int16_t>(words[3], 0, 199);
      if (!x || !y) return "the pointer must be on the screen: x 0 to 319, y 0 to 199";
      event.x = *x;
      event.y = *y;
      return {};
    }
    case ScriptEventKind::kPress:
    case ScriptEventKind::kRelease:
      if (arg == "left") {
        event.button = 0;
      } else if (arg == "right") {
        event.button = 1;
      } else {
        return "the button must be left or right, not " + Quoted(arg);
      }
      return {};
    case ScriptEventKind::kShot:
      event.file = std::string(arg);
      return {};
  }
  return {};
}

}  // namespace

std::optional<BiosKey> NamedKey(std::string_view name) {
  for (const KeyName& k : kKeyNames) {
    if (EqualsIgnoringCase(name, k.name)) return k.key;
  }
  if (name.size() == kCtrlPrefix.size() + 1 &&
      EqualsIgnoringCase(name.substr(0, kCtrlPrefix.size()), kCtrlPrefix)) {
    const BiosKey key = CtrlKey(name.back());
    if (key.ascii != 0) return key;
  }
  return std::nullopt;
}

PlayScript ParsePlayScript(std::string_view text) {
  PlayScript script;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    ScriptEvent event;
    event.line = lineNumber;
    std::string error = ParseEvent(words, event);
    if (error.empty() && !script.events.empty() && event.frame < script.events.back().frame) {
      error = "frame " + std::to_string(event.frame) + " comes after frame " +
              std::to_string(script.events.back().frame) + ": frames must not go backwards";
    }
    if (!error.empty()) {
      script.events.clear();
      script.errorLine = lineNumber;
      script.error = std::move(error);
      return script;
    }
    script.events.push_back(std::move(event));
  }
  return script;
}

}  // namespace qrk
