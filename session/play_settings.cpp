#include "session/play_settings.h"

#include <algorithm>

#include "room/room_file_name.h"
#include "room/short_string.h"
#include "session/installed_data.h"
#include "session/seed_range.h"

namespace qrk {

namespace {

// qroomtool play's words: the room file, the options that shape the run,
// and its own.
std::string ParseOptionList(std::span<const std::string_view> words, PlaySettings& s) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view a = words[i];
    if (!a.starts_with('-') && s.room.empty()) {
      s.room = WithRoomFileExtension(a);
      continue;
    }
    std::string complaint;
    if (TakeRunOption(words, i, kPlayTakes, s.run, complaint)) {
      if (!complaint.empty()) return complaint;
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
    if (a == "--windows") {
      s.windows = true;
      continue;
    }
    if (a == "--verbose") {
      s.verbose = true;
      continue;
    }
    if (i + 1 >= words.size()) return "unknown option or missing value: " + std::string(a);
    const std::string_view v = words[++i];
    if (a == "--max-frames") {
      auto n = ParseWholeNumber<int64_t>(v, 1, INT64_MAX);
      if (!n) return "--max-frames takes a whole number from 1 on, not " + std::string(v);
      s.maxFrames = *n;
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
    } else if (a == "--seeds") {
      s.seeds = ParseSeedRange(v);
      if (s.seeds.empty()) {
        return "--seeds takes a range of seeds A-B, A up to B, at most " +
               std::to_string(kMostSeeds) + " of them, not " + std::string(v);
      }
    } else {
      return "unknown option " + std::string(a);
    }
  }
  return {};
}

constexpr OptionHelp kPlayOptions[] = {
    kMeOption,
    kNsOption,
    kSeedOption,
    {"--script", "FILE",
     "input events, one a line: F key K | F mouse X Y | F press BUTTON | F release BUTTON | "
     "F shot FILE | F frame-time H | F stop (F: the frame, from 1)"},
    kFrameTimeOption,
    kClockOption,
    {"--max-frames", "N", "stop after N frames (default 360000)"},
    kNoMouseOption,
    {"--png", "FILE", "the last frame shown, as a picture"},
    {"--state", "FILE", "the final game state as JSON"},
    {"--tones", "FILE", "the speaker's tones: microseconds and hertz, one change a line"},
    {"--trace", "FILE", "the game's events, one a line, with their frame and clock"},
    {"--record", "FILE", "what the play-test was given, as a script that plays it again"},
    {"--window", "",
     "in the play-test's window at real speed: played by you, or by the script (your first key "
     "or click takes over from it)"},
    {"--watch", "",
     "in the window, play again when the room file is saved, on F5, and on any key after an "
     "end"},
    {"--from", "F",
     "with --script and --window: the script played to frame F at once, the window opened "
     "frozen there (F6 runs, F7 and F8 step back and on, F9 shows the ball's way)"},
    {"--seeds", "A-B",
     "the script with every seed from A to B, side by side: how many clear, and how each of the "
     "others ended"},
    {"--windows", "",
     "for a script that clears: the frames each key could be pressed at instead, the other keys "
     "as they are, and the room still clear"},
    kVerboseOption,
};

}  // namespace

constexpr CommandHelp kPlayHelp = {
    "play", "ROOMFILE", "a play-test, by a script or in its window",
    "Plays the room without a window, or in one, and prints how the play-test ended. The same "
    "room, options and script give the same output files, byte for byte, and --record writes "
    "what a run was given as a script that gives them again.\n\n"
    "Exits 0 when the room was cleared, 1 when the run ended without clearing it, 2 for "
    "trouble.",
    kPlayOptions};

HeadlessOptions HeadlessOf(const PlaySettings& s) {
  HeadlessOptions h = HeadlessOf(s.run);
  h.maxFrames = s.maxFrames;
  h.events = s.events;
  h.spriteArchive = s.spriteArchive;
  return h;
}

std::string ParsePlaySettings(std::span<const std::string_view> words, PlaySettings& s) {
  s.room.clear();
  if (std::string complaint = ParseOptionList(words, s); !complaint.empty()) {
    return complaint;
  }
  if (s.room.empty()) return "a room file is needed";
  if (s.seeds.empty() && !s.windows) return {};
  if (s.script.empty()) return "--seeds and --windows play a script: --script FILE";
  const auto outputs = OutputFiles(s);
  const bool writes =
      std::any_of(outputs.begin(), outputs.end(), [](const std::string* f) { return !f->empty(); });
  if (s.window || s.watch || writes) {
    return "--seeds and --windows play many runs, without a window or the files of one";
  }
  return {};
}

std::string ApplyScriptOptions(const std::vector<ScriptOption>& options, RunOptions& run,
                               int& badLine) {
  for (const ScriptOption& option : options) {
    const std::vector<std::string_view> words(option.words.begin(), option.words.end());
    for (size_t i = 0; i < words.size(); ++i) {
      std::string complaint;
      if (!TakeRunOption(words, i, kScriptTakes, run, complaint)) {
        complaint = "a script holds only " + RunOptionNames(kScriptTakes) + ", not " +
                    std::string(words[i]);
      }
      if (!complaint.empty()) {
        badLine = option.line;
        return complaint;
      }
    }
  }
  return {};
}

std::string RecordingText(const RunOptions& run, std::string_view roomName,
                          const std::vector<ScriptEvent>& consumed) {
  std::string text =
      "# A play-test as qroomtool play recorded it: qroomtool play ROOMFILE --script FILE\n"
      "# plays it again, exactly.\n";
  roomName = WithoutTrailingSpaces(roomName);
  if (!roomName.empty()) text += "room " + std::string(roomName) + "\n";
  for (const std::string& line : RunOptionLines(WithDefaults(run), kScriptTakes)) {
    text += line + "\n";
  }
  for (const ScriptEvent& e : consumed) {
    const std::string line = ScriptLine(e);
    if (!line.empty()) text += line + "\n";
  }
  return text;
}

}  // namespace qrk
