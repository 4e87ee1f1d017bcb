#pragma once
// The options that shape a play-test's run, in one table: each with its
// help (name, value, help line), who takes it (qroomtool play, edit and
// solve, a script and so the recording, the web page's address) and how it
// is read and written. A recording writes those a script holds, so that it
// replays with none of them repeated; an option added here is read,
// written and replayed everywhere at once (a test walks the table).
// Options that do not shape the run (--script, --png, --window) belong to
// the commands that take them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/play_script.h"
#include "session/command_help.h"

namespace qrk {

// The options that shape a run. One not given is the script's, when the
// script gives it, or else the play-test's default.
struct RunOptions {
  std::optional<uint64_t> seed;           // --seed
  std::optional<int32_t> startTimeOfDay;  // --clock, in hundredths since midnight
  std::optional<int32_t> frameTime;       // --frame-time, in hundredths
  bool multiplePushes = false;            // -me
  bool silent = false;                    // -ns
  bool noMouse = false;                   // --no-mouse
};

// Who takes an option, as bits.
enum OptionTaker : uint8_t {
  kPlayTakes = 1,     // qroomtool play
  kEditTakes = 2,     // qroomtool edit, for its test-play
  kSolveTakes = 4,    // qroomtool solve, and the replay command it writes
  kScriptTakes = 8,   // a script's option lines, and so the recording
  kAddressTakes = 16  // the web page's address, as NAME=VALUE without the dashes
};

struct RunOption {
  OptionHelp help;  // its name, its value (empty for a switch), its help line
  uint8_t takers;   // OptionTaker bits
  // Reads the value (empty for a switch) onto run; the complaint, empty
  // when it is good.
  std::string (*read)(std::string_view value, RunOptions& run);
  // Its value in run as read back (empty for a switch that is on); none
  // when run does not give it.
  std::optional<std::string> (*write)(const RunOptions& run);
};

namespace run_option {

inline constexpr uint8_t kEveryCommand = kPlayTakes | kEditTakes | kSolveTakes | kScriptTakes;

template <bool RunOptions::*on>
std::string Switch(std::string_view, RunOptions& run) {
  run.*on = true;
  return {};
}
template <bool RunOptions::*on>
std::optional<std::string> SwitchText(const RunOptions& run) {
  return run.*on ? std::optional<std::string>("") : std::nullopt;
}

std::string ReadSeed(std::string_view value, RunOptions& run);
std::optional<std::string> WriteSeed(const RunOptions& run);
std::string ReadClock(std::string_view value, RunOptions& run);
std::optional<std::string> WriteClock(const RunOptions& run);
std::string ReadFrameTime(std::string_view value, RunOptions& run);
std::optional<std::string> WriteFrameTime(const RunOptions& run);

}  // namespace run_option

// The table, in the order a recording writes the options.
inline constexpr std::array kRunOptions = {
    RunOption{{"--seed", "N", "the random seed (default 1)"},
              run_option::kEveryCommand | kAddressTakes,
              run_option::ReadSeed,
              run_option::WriteSeed},
    RunOption{{"--clock", "HH:MM:SS.hh", "the time of day at the start (default 12:00:00.00)"},
              kPlayTakes | kScriptTakes,
              run_option::ReadClock,
              run_option::WriteClock},
    RunOption{{"--frame-time", "H", "hundredths of a second each frame shown takes (default 2)"},
              kPlayTakes | kSolveTakes | kScriptTakes,
              run_option::ReadFrameTime,
              run_option::WriteFrameTime},
    RunOption{{"-me", "", "several pushes at once, as qroomkit -t -me"},
              run_option::kEveryCommand | kAddressTakes,
              run_option::Switch<&RunOptions::multiplePushes>,
              run_option::SwitchText<&RunOptions::multiplePushes>},
    RunOption{{"-ns", "", "no sound, as qroomkit -t -ns"},
              kPlayTakes | kEditTakes | kScriptTakes | kAddressTakes,
              run_option::Switch<&RunOptions::silent>,
              run_option::SwitchText<&RunOptions::silent>},
    RunOption{{"--no-mouse", "", "no mouse driver answers"},
              kPlayTakes | kSolveTakes | kScriptTakes,
              run_option::Switch<&RunOptions::noMouse>,
              run_option::SwitchText<&RunOptions::noMouse>},
};

// The option of that name, or null.
constexpr const RunOption* FindRunOption(std::string_view name) {
  for (const RunOption& o : kRunOptions) {
    if (o.help.name == name) return &o;
  }
  return nullptr;
}

// The help of the option of that name, for a command's list of options.
constexpr OptionHelp RunOptionHelp(std::string_view name) { return FindRunOption(name)->help; }

inline constexpr OptionHelp kSeedOption = RunOptionHelp("--seed");
inline constexpr OptionHelp kClockOption = RunOptionHelp("--clock");
inline constexpr OptionHelp kFrameTimeOption = RunOptionHelp("--frame-time");
inline constexpr OptionHelp kMeOption = RunOptionHelp("-me");
inline constexpr OptionHelp kNsOption = RunOptionHelp("-ns");
inline constexpr OptionHelp kNoMouseOption = RunOptionHelp("--no-mouse");

// Takes words[i], and its value after it, when it is an option that taker
// takes: true, with i at the last word taken, and complaint set when the
// value is missing or not good.
bool TakeRunOption(std::span<const std::string_view> words, size_t& i, OptionTaker taker,
                   RunOptions& run, std::string& complaint);

// Reads a parameter of the web page's address, NAME=VALUE, onto run when
// NAME is an option the page takes, without its dashes (a switch is on for
// the value 1): true when it is, with complaint set when the value is not
// good.
bool TakeAddressOption(std::string_view parameter, RunOptions& run, std::string& complaint);

// The names of the options that taker takes, as a sentence: "--seed, -me
// and -ns".
std::string RunOptionNames(OptionTaker taker);

// The options of given, and those of base that given lacks.
RunOptions Over(const RunOptions& given, const RunOptions& base);
// run with every option it lacks at the play-test's default.
RunOptions WithDefaults(const RunOptions& run);

// The options of run that taker takes, as read back: "--seed 3", "-me";
// one for each it gives, in the table's order.
std::vector<std::string> RunOptionLines(const RunOptions& run, OptionTaker taker);

// The headless machine's options for a run with run's options.
HeadlessOptions HeadlessOf(const RunOptions& run);

}  // namespace qrk
