#include "tools/qroomtool/play_settings.h"

#include "app/room_file_name.h"
#include "room/short_string.h"
#include "tools/qroomtool/play_options.h"

namespace qrk {

namespace {

enum class Source : uint8_t { kCommandLine, kScript };

// The options that shape a run, which a script may hold too.
bool ShapesTheRun(std::string_view option) {
  // An option that RecordingText writes must be listed here, or a recording would be refused when
  // it is read back.
  return option == "-me" || option == "-ns" || option == "--no-mouse" || option == "--seed" ||
         option == "--frame-time" || option == "--clock";
}

std::string ParseOptionList(ToolArgs words, PlaySettings& s, Source source) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view a = words[i];
    if (source == Source::kScript && !ShapesTheRun(a)) {
      return "a script holds only -me, -ns, --no-mouse, --seed, --frame-time and --clock, not " +
             std::string(a);
    }
    std::string complaint;
    if (TakePlayOption(words, i, s.headless, s.multiplePushes, complaint)) {
      if (!complaint.empty()) return complaint;
      continue;
    }
    if (a == "-ns") {
      s.silent = true;
      continue;
    }
    if (a == "--window") {
      s.window = true;
      continue;
    }
    if (a == "--watch") {
      s.watch = true;
      continue;
    }
    if (i + 1 >= words.size()) return "unknown option or missing value: " + std::string(a);
    const std::string_view v = words[++i];
    if (a == "--clock") {
      auto t = ParseClock(v);
      if (!t) return "--clock takes a time of day as HH:MM:SS.hh, not " + std::string(v);
      s.headless.startTimeOfDay = *t;
    } else if (a == "--max-frames") {
      auto n = ParseWholeNumber<int64_t>(v, 1, INT64_MAX);
      if (!n) return "--max-frames takes a whole number from 1 on, not " + std::string(v);
      s.headless.maxFrames = *n;
    } else if (a == "--from") {
      auto n = ParseWholeNumber<int64_t>(v, 1, INT64_MAX);
      if (!n) return "--from takes a frame, a whole number from 1 on, not " + std::string(v);
      s.from = *n;
    } else if (a == "--script") {
      s.script = std::string(v);
    } else if (a == "--png") {
      s.png = std::string(v);
    } else if (a == "--state") {
      s.state = std::string(v);
    } else if (a == "--tones") {
      s.tones = std::string(v);
    } else if (a == "--trace") {
      s.trace = std::string(v);
    } else if (a == "--record") {
      s.record = std::string(v);
    } else {
      return "unknown option " + std::string(a);
    }
  }
  return {};
}

}  // namespace

std::string ParsePlaySettings(ToolArgs args, PlaySettings& s) {
  if (args.empty()) return "a room file is needed";
  s.room = WithRoomFileExtension(args[0]);
  return ParseOptionList(args.subspan(1), s, Source::kCommandLine);
}

// Applies the lines in order onto what s already holds, so a later --seed replaces an earlier one,
// while a switch such as -me can be turned on but not off again. badLine is written only when
// there is a complaint.
std::string ApplyScriptOptions(const std::vector<ScriptOption>& options, PlaySettings& s,
                               int& badLine) {
  for (const ScriptOption& option : options) {
    // Each line is parsed as a list of its own, so an option and its value must stand on the same
    // line.
    const std::vector<std::string_view> words(option.words.begin(), option.words.end());
    if (std::string complaint = ParseOptionList(words, s, Source::kScript); !complaint.empty()) {
      badLine = option.line;
      return complaint;
    }
  }
  return {};
}

std::string RecordingText(const PlaySettings& s, std::string_view roomName,
                          const std::vector<ScriptEvent>& consumed) {
  std::string text =
      "# A play-test as qroomtool play recorded it: qroomtool play ROOMFILE --script FILE\n"
      "# plays it again, exactly.\n";
  roomName = WithoutTrailingSpaces(roomName);
  if (!roomName.empty()) text += "room " + std::string(roomName) + "\n";
  const HeadlessOptions& h = s.headless;
  // Seed, clock and frame time are written even when they hold their defaults, so the replay does
  // not depend on what those are. The switches below need a line only when they differ from a
  // plain run.
  text += "--seed " + std::to_string(h.seed) + "\n";
  text += "--clock " + ClockText(h.startTimeOfDay) + "\n";
  text += "--frame-time " + std::to_string(h.frameTime) + "\n";
  if (s.multiplePushes) text += "-me\n";
  if (s.silent) text += "-ns\n";
  if (!h.mouseInstalled) text += "--no-mouse\n";
  for (const ScriptEvent& e : consumed) {
    const std::string line = ScriptLine(e);
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

}  // namespace qrk
