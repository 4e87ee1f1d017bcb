#pragma once
// The options that shape a play-test's run, in one table: each with its
// name, its value (if it takes one), how it is read and written, who takes
// it (qroomtool play, edit and solve, a script and the recording, the web
// page's address) and its help line. A recording writes those a script
// holds, so that it replays with none of them repeated; an option added
// here is read, written and replayed everywhere at once (a test walks the
// table). Options that do not shape the run (--script, --png, --window)
// belong to the commands that take them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_backend.h"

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
  std::string_view name;   // "--seed"
  std::string_view value;  // what its value is, for the help ("N"); empty for a switch
  uint8_t takers;          // OptionTaker bits
  std::string_view help;   // "the random seed (default 1)"
  // Reads the value (empty for a switch) onto run; the complaint, empty
  // when it is good.
  std::string (*read)(std::string_view value, RunOptions& run);
  // Its value in run as read back (empty for a switch that is on); none
  // when run does not give it.
  std::optional<std::string> (*write)(const RunOptions& run);
};

// The table, in the order a recording writes the options.
extern const std::span<const RunOption> kRunOptions;

// The option of that name, or null.
const RunOption* FindRunOption(std::string_view name);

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

// The names of the options that taker takes, as a sentence: "-me, -ns and
// --seed".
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

// The help line of an option, as a command's usage says it:
// "  --seed N           the random seed (default 1)".
std::string RunOptionHelp(std::string_view name);

}  // namespace qrk
