// qroomtool solve: a script of push keys that clears a room, found by the
// search of solver/ on the real play-test, and what the search learnt
// when it finds none. Like play it exits 0 when the room was cleared, 1
// when not, 2 for trouble.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_in_place.h"
#include "platform/headless/play_script.h"
#include "platform/machine.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"
#include "room/game_state.h"
#include "room/room_file_name.h"
#include "session/installed_data.h"
#include "session/play_run.h"
#include "session/room_file_check.h"
#include "session/run_options.h"
#include "solver/search.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

namespace {

constexpr int kTrouble = 2;

constexpr OptionHelp kSolveOptions[] = {
    kMeOption,
    kNoMouseOption,
    kSeedOption,
    kFrameTimeOption,
    {"--budget", "STATES", "the lines of play the search may try (default 2000000)"},
    {"--time", "SECONDS", "a safety cut: stop searching after this long (default none)"},
    {"--jobs", "N", "threads (default: one for each core); the result is the same"},
    {"--out", "FILE", "the script, instead of on standard output"},
    {"--report", "", "one line for each room file, with its solution's frames beside"},
    kVerboseOption,
};

struct SolveOptions {
  std::vector<std::string> rooms;
  bool report = false;
  bool verbose = false;
  std::string out;
  RunOptions run;
  HeadlessOptions play;  // the play-test's, as run gives it
  SearchOptions search;
};

// Reads the command line; returns the complaint, empty when it is good.
std::string ParseOptions(ToolArgs args, SolveOptions& o) {
  o.search.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a.empty() || a[0] != '-') {
      o.rooms.push_back(WithRoomFileExtension(a));
      continue;
    }
    std::string complaint;
    if (TakeRunOption(args, i, kSolveTakes, o.run, complaint)) {
      if (!complaint.empty()) return complaint;
      continue;
    }
    if (a == "--report") {
      o.report = true;
      continue;
    }
    if (a == "--verbose") {
      o.verbose = true;
      continue;
    }
    if (i + 1 >= args.size()) return "unknown option or missing value: " + std::string(a);
    const std::string_view v = args[++i];
    if (a == "--budget") {
      auto n = ParseWholeNumber<int64_t>(v, 1, INT64_MAX);
      if (!n) return "--budget takes a whole number of states from 1 on, not " + std::string(v);
      o.search.stateBudget = *n;
    } else if (a == "--time") {
      auto n = ParseWholeNumber<int32_t>(v, 1, INT32_MAX);
      if (!n) return "--time takes whole seconds from 1 on, not " + std::string(v);
      o.search.timeLimit = *n;
    } else if (a == "--jobs") {
      auto n = ParseWholeNumber<int>(v, 1, 1024);
      if (!n) return "--jobs takes a number of threads, 1 to 1024, not " + std::string(v);
      o.search.jobs = *n;
    } else if (a == "--out") {
      o.out = std::string(v);
    } else {
      return "unknown option " + std::string(a);
    }
  }
  o.play = HeadlessOf(o.run);
  if (o.rooms.empty()) return "a room file is needed";
  if (!o.report && o.rooms.size() > 1) return "one room file, or --report for several";
  if (o.report && !o.out.empty()) return "--out goes with one room file, not with --report";
  return {};
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

// The options qroomtool play must be given to play the script as it was
// found: those solve takes, as a recording writes them.
std::string PlayOptionsText(const SolveOptions& o) {
  std::string text;
  for (const std::string& option : RunOptionLines(WithDefaults(o.run), kSolveTakes)) {
    text += (text.empty() ? "" : " ") + option;
  }
  return text;
}

std::string KeysText(const std::vector<KeyPress>& keys) {
  std::string text;
  for (const KeyPress& k : keys) {
    ScriptEvent e;
    e.frame = k.frame;
    e.input = KeyEvent(BiosKey{static_cast<uint8_t>(k.key)});
    text += ScriptLine(e) + "\n";
  }
  return text;
}

std::string KeyCount(size_t n) { return std::to_string(n) + (n == 1 ? " key" : " keys"); }

std::string ScriptText(const SolveOptions& o, const std::string& room, const GameState& g,
                       const SearchResult& r) {
  const std::string_view name = WithoutTrailingSpaces(g.roomName.View());
  return "# " + std::string(name) + " (" + room + "): cleared after " + std::to_string(r.frames) +
         " frames with " + KeyCount(r.keys.size()) +
         ", as found by qroomtool solve.\n# Replay: qroomtool play " + room + " " +
         PlayOptionsText(o) + " --script FILE\n" + KeysText(r.keys);
}

struct Solved {
  SearchResult result;
  double seconds = 0;
};

Solved Solve(const SolveOptions& o, const GameState& g) {
  const auto started = std::chrono::steady_clock::now();
  Solved s{SearchForClearing(g, o.play, o.search), 0};
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return s;
}

std::string Outcome(const Solved& s) {
  const SearchResult& r = s.result;
  if (!r.cleared) return "no clearing script found in " + Seconds(s.seconds) + " s";
  return "cleared after " + std::to_string(r.frames) + " frames with " + KeyCount(r.keys.size()) +
         " (" + std::to_string(r.states) + " states searched in " + Seconds(s.seconds) + " s)";
}

// A search that --time cut short found less than its budget allows.
constexpr std::string_view kCutShort = "cut short by --time";

bool ReadRoom(Machine& machine, const SolveOptions& o, const std::string& room, GameState& g) {
  if (ReadToolRoomFile(machine, "solve", room, g) != 0) return false;
  SetPlaySwitches(g, o.run);  // as qroomtool play sets them (solve takes no -ns)
  return true;
}

// How a script plays under qroomtool play with the same options: "cleared
// after 351 frames".
std::string Played(const SolveOptions& o, const GameState& g, std::string_view script) {
  const PlayScript parsed = ParsePlayScript(script);
  if (!parsed.ok()) return "a script that does not read";
  HeadlessOptions options = o.play;
  options.events = parsed.events;
  auto play = std::make_unique<HeadlessPlay>(g, options);
  const PlayEnd end = play->Run();
  return std::string(PlayEndText(end)) + " after " + std::to_string(play->Backend().PagesShown()) +
         " frames";
}

// How the room's own solution script, beside it, plays; empty when there
// is none.
std::string SolutionOutcome(const SolveOptions& o, const std::string& room, const GameState& g) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(SolutionFileName(room), bytes).ok()) return {};
  return Played(o, g, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// The script found played as qroomtool play will play it: the search's own
// runs are the play-test's too, so this never differs; if it ever did, the
// script would not be worth giving. Empty when it plays as found.
std::string ReplayTrouble(const SolveOptions& o, const GameState& g, const Solved& s,
                          const std::string& script) {
  const std::string found = "cleared after " + std::to_string(s.result.frames) + " frames";
  const std::string played = Played(o, g, script);
  if (played == found) return {};
  return "the script found plays to \"" + played + "\", not to \"" + found + "\"";
}

int Report(Machine& machine, const SolveOptions& o) {
  int status = 0;
  for (const std::string& room : o.rooms) {
    auto g = std::make_unique<GameState>();
    if (!ReadRoom(machine, o, room, *g)) {
      status = kTrouble;
      continue;
    }
    const Solved s = Solve(o, *g);
    if (s.result.cleared) {
      const std::string trouble = ReplayTrouble(o, *g, s, ScriptText(o, room, *g, s.result));
      if (!trouble.empty()) {
        machine.WriteErrorLine("qroomtool solve: " + room + ": " + trouble);
        status = kTrouble;
        continue;
      }
    }
    std::string line = room + ": " + Outcome(s);
    if (s.result.timedOut) line += ", " + std::string(kCutShort);
    if (const std::string solution = SolutionOutcome(o, room, *g); !solution.empty()) {
      line += "; its solution: " + solution;
    }
    machine.WriteLine(line);
    if (!s.result.cleared && status == 0) status = 1;
  }
  return status;
}

// What a search that found nothing has learnt.
void WriteLearnt(Machine& machine, const SearchResult& r) {
  for (const RoomBlock& b : r.neverHit) {
    machine.WriteLine("never hit: " + BlockText(b.code) + " at " + CellText(b.cell));
  }
  if (r.keys.empty()) {
    machine.WriteLine("fewest blocks left: " + std::to_string(r.leastBlocksLeft) +
                      ", as the room starts");
    return;
  }
  machine.WriteLine("fewest blocks left: " + std::to_string(r.leastBlocksLeft) + ", at frame " +
                    std::to_string(r.leastBlocksAt) + " of this script:");
  machine.WriteLines(KeysText(r.keys));
}

}  // namespace

constexpr CommandHelp kSolveHelp = {
    "solve",
    "ROOMFILE",
    "a script that clears the room, found by search",
    "Searches for a script of push keys that clears the room, as qroomtool play plays it with "
    "the same options, and prints how soon it clears. When it finds none it says what the "
    "search learnt.\n\n"
    "Exits 0 when the room was cleared, 1 when not, 2 for trouble.",
    kSolveOptions,
    "--report [options] ROOMFILE..."};

int ToolSolve(Machine& machine, ToolArgs args) {
  SolveOptions o;
  if (std::string complaint = ParseOptions(args, o); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool solve: " + complaint);
    machine.WriteErrorLine(UsageText(kSolveHelp));
    return kTrouble;
  }
  o.play.spriteArchive = SpriteArchiveFor(machine, "solve", o.verbose);
  if (o.report) return Report(machine, o);

  const std::string& room = o.rooms.front();
  auto g = std::make_unique<GameState>();
  if (!ReadRoom(machine, o, room, *g)) return kTrouble;
  if (!o.out.empty()) {
    if (const std::string why = CheckWritable(o.out); !why.empty()) {
      machine.WriteErrorLine("qroomtool solve: " + o.out + ": " + why);
      return kTrouble;
    }
  }
  const Solved s = Solve(o, *g);
  if (!s.result.cleared) {
    machine.WriteLine(Outcome(s));
    if (s.result.timedOut) machine.WriteLine(kCutShort);
    WriteLearnt(machine, s.result);
    return 1;
  }
  const std::string script = ScriptText(o, room, *g, s.result);
  if (const std::string trouble = ReplayTrouble(o, *g, s, script); !trouble.empty()) {
    machine.WriteErrorLine("qroomtool solve: " + trouble);
    return kTrouble;
  }
  machine.WriteLine(Outcome(s));
  if (o.out.empty()) {
    machine.WriteLines(script);
  } else if (const std::string why = WriteFileInPlace(o.out, script); !why.empty()) {
    machine.WriteErrorLine("qroomtool solve: " + o.out + ": " + why);
    return kTrouble;
  }
  return 0;
}

}  // namespace qrk
