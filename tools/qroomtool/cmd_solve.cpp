// qroomtool solve: a script of push keys that clears a room, found by the
// search of solver/ on the real play-test, and what the search learnt
// when it finds none. Like play it exits 0 when the room was cleared, 1
// when not, 2 for trouble.
#include <chrono>
#include <cstdio>
#include <functional>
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
#include "solver/seed_runs.h"
#include "solver/timing_windows.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {

namespace {

// Searches for key presses that clear a room and checks the answer before giving it. ToolSolve
// reads the options, then handles one room in detail or passes the list to Report for a line each.
// Either way ReadRoom prepares a GameState, Solve searches from it and takes the time, and
// ReplayTrouble plays a found script again from its text. The search and the replays take that
// GameState as const, so each begins from the same room. They also share the play options, which
// the script's header repeats for the user.
constexpr int kTrouble = 2;

constexpr OptionHelp kSolveOptions[] = {
    kMeOption,
    kNoMouseOption,
    kSeedOption,
    {"--seeds", "A-B", "a script that clears with every seed from A to B"},
    kFrameTimeOption,
    {"--budget", "STATES", "the lines of play the search may try (default 2000000)"},
    {"--time", "SECONDS", "a safety cut: stop searching after this long (default none)"},
    {"--jobs", "N", "threads (default: one for each core); the result is the same"},
    {"--out", "FILE",
     "the script, instead of on standard output; when none clears, the best try, to the moment "
     "it left the fewest blocks"},
    {"--report", "", "one line for each room file, with its solution's frames beside"},
    {"--progress", "",
     "how far the search has come, on standard error twice a second: the states tried and the "
     "fewest blocks left"},
    kVerboseOption,
};

// The seeds a script found with one seed is tried with, when its play
// draws on the random generator.
constexpr uint64_t kLuckSeeds = 100;

struct SolveOptions {
  std::vector<std::string> rooms;
  bool report = false;
  bool verbose = false;
  bool progress = false;
  std::string out;
  std::vector<uint64_t> seeds;  // --seeds: all of them; else the play's own alone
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
    if (a == "--progress") {
      o.progress = true;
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
    } else if (a == "--seeds") {
      o.seeds = ParseSeedRange(v);
      if (o.seeds.empty()) {
        return "--seeds takes a range of seeds A-B, A up to B, at most " +
               std::to_string(kMostSeeds) + " of them, not " + std::string(v);
      }
    } else {
      return "unknown option " + std::string(a);
    }
  }
  o.play = HeadlessOf(o.run);
  if (o.rooms.empty()) return "a room file is needed";
  if (!o.seeds.empty()) {
    o.search.seeds = o.seeds;
    o.play.seed = o.seeds.front();
  }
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
  for (std::string option : RunOptionLines(WithDefaults(o.run), kSolveTakes)) {
    // A script found for a range of seeds replays with each of them.
    if (!o.seeds.empty() && option.rfind("--seed ", 0) == 0) {
      option = "--seeds " + SeedRangeText(o.seeds);
    }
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

std::string ReplayLine(const SolveOptions& o, const std::string& room) {
  return "# Replay: qroomtool play " + room + " " + PlayOptionsText(o) + " --script FILE\n";
}

std::string RoomName(const GameState& g) {
  return std::string(WithoutTrailingSpaces(g.roomName.View()));
}

std::string KeyCount(size_t n) { return std::to_string(n) + (n == 1 ? " key" : " keys"); }

std::string ScriptText(const SolveOptions& o, const std::string& room, const GameState& g,
                       const SearchResult& r) {
  const std::string seeds = o.seeds.empty() ? "" : " with every seed of " + SeedRangeText(o.seeds);
  return "# " + RoomName(g) + " (" + room + "): cleared after " + std::to_string(r.frames) +
         " frames with " + KeyCount(r.keys.size()) + seeds + ", as found by qroomtool solve.\n" +
         ReplayLine(o, room) + KeysText(r.keys);
}

// A search that found no clearing script: the script that cleared with the
// most of the seeds, when some did; else the best try, to the moment it
// left the fewest blocks, where it stops. Empty when nothing came nearer
// than the room's start.
std::string NearestText(const SolveOptions& o, const std::string& room, const GameState& g,
                        const SearchResult& r) {
  if (r.mostSeedsCleared > 0) {
    return "# " + RoomName(g) + " (" + room + "): does not clear with every seed: " +
           SeedsClearedText(r.mostSeedsCleared, o.seeds.size()) + " of " + SeedRangeText(o.seeds) +
           ", the most qroomtool solve found.\n" + ReplayLine(o, room) + KeysText(r.mostSeedsKeys);
  }
  if (r.keys.empty()) return {};
  return "# " + RoomName(g) + " (" + room + "): does not clear. The best try of qroomtool solve: " +
         std::to_string(r.leastBlocksLeft) + " blocks left at frame " +
         std::to_string(r.leastBlocksAt) + ", where it stops.\n" + ReplayLine(o, room) +
         KeysText(r.keys) + std::to_string(r.leastBlocksAt) + " stop\n";
}

struct Solved {
  SearchResult result;
  double seconds = 0;
};

// Times the search alone, without the later replay. The steady clock is not moved by changes to
// the system time, so the difference cannot come out negative.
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

// The play's options with the keys as its script.
HeadlessOptions WithKeys(const SolveOptions& o, const std::vector<KeyPress>& keys) {
  HeadlessOptions options = o.play;
  options.events = ParsePlayScript(KeysText(keys)).events;
  return options;
}

// How the room's own solution script, beside it, plays, with its tightest
// window when it clears; empty when there is none.
std::string SolutionOutcome(const SolveOptions& o, const std::string& room, const GameState& g) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(SolutionFileName(room), bytes).ok()) return {};
  const PlayScript parsed =
      ParsePlayScript({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (!parsed.ok()) return "a script that does not read";
  HeadlessOptions options = o.play;
  options.events = parsed.events;
  auto play = std::make_unique<HeadlessPlay>(g, options);
  const PlayEnd end = play->Run();
  const int64_t frames = play->Backend().PagesShown();
  std::string text = EndAfterFramesText(end, frames);
  if (end != PlayEnd::kCleared) return text;
  const std::vector<KeyWindow> windows = TimingWindows(g, options, frames, o.search.jobs);
  if (const KeyWindow* w = TightestWindow(windows)) {
    text += ", tightest window " + WindowLengthText(*w, o.play.frameTime);
  }
  return text;
}

// The script found played as qroomtool play will play it, with each of
// its seeds: the search's own runs are the play-test's too, so this never
// differs; if it ever did, the script would not be worth giving. Empty
// when it plays as found.
std::string ReplayTrouble(const SolveOptions& o, const GameState& g, const SearchResult& r) {
  const std::vector<uint64_t> seeds = o.seeds.empty() ? std::vector{o.play.seed} : o.seeds;
  int64_t last = 0;
  for (const SeedOutcome& s : PlayWithSeeds(g, WithKeys(o, r.keys), seeds, o.search.jobs)) {
    if (s.end != PlayEnd::kCleared || s.frames > r.frames) {
      return "the script found plays to \"" + EndAfterFramesText(s.end, s.frames) +
             "\" with seed " + std::to_string(s.seed) + ", not to \"cleared after " +
             std::to_string(r.frames) + " frames\"";
    }
    last = std::max(last, s.frames);
  }
  if (last == r.frames) return {};
  return "the script found clears after " + std::to_string(last) + " frames, not after " +
         std::to_string(r.frames);
}

// How the script found fares with seeds 1 to 100, when its play draws on
// the random generator: "seeds 1-100: cleared with 97 of 100 seeds"; empty
// when it does not, or when the search was given its seeds.
std::string Luck(const SolveOptions& o, const GameState& g, const SearchResult& r) {
  if (!o.seeds.empty()) return {};
  const std::vector<uint64_t> seeds = SeedRange(1, kLuckSeeds);
  size_t cleared = 0;
  bool drew = false;
  for (const SeedOutcome& s : PlayWithSeeds(g, WithKeys(o, r.keys), seeds, o.search.jobs)) {
    cleared += s.end == PlayEnd::kCleared;
    drew |= s.drewOnGenerator;
  }
  if (!drew) return {};
  return "seeds " + SeedRangeText(seeds) + ": " + SeedsClearedText(cleared, seeds.size());
}

// The tightest timing window of the script found, with the play's own
// seed (the first of --seeds): its whole text, or only its length; empty
// when the script has no keys.
std::string TightestText(const SolveOptions& o, const GameState& g, const SearchResult& r,
                         bool whole) {
  const std::vector<KeyWindow> windows =
      TimingWindows(g, WithKeys(o, r.keys), r.frames, o.search.jobs);
  const KeyWindow* w = TightestWindow(windows);
  if (!w) return {};
  return whole ? WindowText(*w, o.play.frameTime) : WindowLengthText(*w, o.play.frameTime);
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
    std::string line = room + ": " + Outcome(s);
    if (s.result.cleared) {
      if (const std::string trouble = ReplayTrouble(o, *g, s.result); !trouble.empty()) {
        machine.WriteErrorLine("qroomtool solve: " + room + ": " + trouble);
        status = kTrouble;
        continue;
      }
      if (const std::string w = TightestText(o, *g, s.result, false); !w.empty()) {
        line += ", tightest window " + w;
      }
    }
    if (s.result.timedOut) line += ", " + std::string(kCutShort);
    if (const std::string solution = SolutionOutcome(o, room, *g); !solution.empty()) {
      line += "; its solution: " + solution;
    }
    machine.WriteLine(line);
    if (!s.result.cleared && status == 0) status = 1;
  }
  return status;
}

// What a search that found nothing has learnt; where to, the file the
// nearest script went to, if any.
void WriteLearnt(Machine& machine, const SolveOptions& o, const SearchResult& r,
                 const std::string& where) {
  const std::string script = where.empty() ? "this script:" : "the script in " + where;
  if (r.mostSeedsCleared > 0) {
    machine.WriteLine("at most " + SeedsClearedText(r.mostSeedsCleared, o.seeds.size()) + " of " +
                      SeedRangeText(o.seeds) + ", with " + script);
    if (where.empty()) machine.WriteLines(KeysText(r.mostSeedsKeys));
  }
  for (const RoomBlock& b : r.neverHit) {
    machine.WriteLine("never hit: " + BlockText(b.code) + " at " + CellText(b.cell));
  }
  if (r.keys.empty()) {
    machine.WriteLine("fewest blocks left: " + std::to_string(r.leastBlocksLeft) +
                      ", as the room starts");
    return;
  }
  const std::string tried = where.empty() || r.mostSeedsCleared > 0 ? "this script:" : script;
  machine.WriteLine("fewest blocks left: " + std::to_string(r.leastBlocksLeft) + ", at frame " +
                    std::to_string(r.leastBlocksAt) + " of " + tried);
  if (tried == "this script:") machine.WriteLines(KeysText(r.keys));
}

// The search found nothing: what it learnt, and the nearest script in
// --out. Exit status 1, or trouble.
int NotFound(Machine& machine, const SolveOptions& o, const std::string& room, const GameState& g,
             const Solved& s) {
  machine.WriteLine(Outcome(s));
  if (s.result.timedOut) machine.WriteLine(kCutShort);
  const std::string nearest = o.out.empty() ? "" : NearestText(o, room, g, s.result);
  if (!nearest.empty()) {
    if (const std::string why = WriteFileInPlace(o.out, nearest); !why.empty()) {
      machine.WriteErrorLine("qroomtool solve: " + o.out + ": " + why);
      return kTrouble;
    }
  }
  WriteLearnt(machine, o, s.result, nearest.empty() ? "" : o.out);
  return 1;
}

}  // namespace

constexpr CommandHelp kSolveHelp = {
    "solve",
    "ROOMFILE",
    "a script that clears the room, found by search",
    "Searches for a script of push keys that clears the room, as qroomtool play plays it with "
    "the same options, and prints how soon it clears. When the room's play draws on the random "
    "generator it says with how many of seeds 1-100 the script clears; then the key whose timing "
    "is tightest, with its window: the frames it could be pressed at, the other keys as they are, "
    "and the room still clear. When it finds none it says what the search learnt.\n\n"
    "Exits 0 when the room was cleared, 1 when not, 2 for trouble.",
    kSolveOptions,
    "--report [options] ROOMFILE..."};

namespace {

// --progress: a line now and then, as the search goes.
std::function<void(const SearchProgress&)> ProgressLines(Machine& machine) {
  auto next = std::make_shared<std::chrono::steady_clock::time_point>();
  return [&machine, next](const SearchProgress& p) {
    const auto now = std::chrono::steady_clock::now();
    if (now < *next) return;
    *next = now + std::chrono::milliseconds(500);
    machine.WriteErrorLine("searched " + std::to_string(p.states) + " states, fewest blocks left " +
                           std::to_string(p.leastBlocksLeft));
  };
}

}  // namespace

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
  if (o.progress) o.search.progress = ProgressLines(machine);
  const Solved s = Solve(o, *g);
  if (!s.result.cleared) return NotFound(machine, o, room, *g, s);
  if (const std::string trouble = ReplayTrouble(o, *g, s.result); !trouble.empty()) {
    machine.WriteErrorLine("qroomtool solve: " + trouble);
    return kTrouble;
  }
  machine.WriteLine(Outcome(s));
  if (!o.seeds.empty()) {
    machine.WriteLine("seeds " + SeedRangeText(o.seeds) + ": " +
                      SeedsClearedText(o.seeds.size(), o.seeds.size()));
  } else if (const std::string luck = Luck(o, *g, s.result); !luck.empty()) {
    machine.WriteLine(luck);
  }
  if (const std::string w = TightestText(o, *g, s.result, true); !w.empty()) {
    machine.WriteLine("tightest window: " + w);
  }
  const std::string script = ScriptText(o, room, *g, s.result);
  if (o.out.empty()) {
    machine.WriteLines(script);
  } else if (const std::string why = WriteFileInPlace(o.out, script); !why.empty()) {
    machine.WriteErrorLine("qroomtool solve: " + o.out + ": " + why);
    return kTrouble;
  }
  return 0;
}

}  // namespace qrk
