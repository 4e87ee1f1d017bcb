#pragma once
// The settings of a play session, as qroomtool play, the editor's
// test-play and the web page give them: the room, the options that shape
// the run (session/run_options.h; those a recording keeps, so that
// replaying it needs none of them repeated), the script that plays it and
// the files it writes.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/play_script.h"
#include "session/command_help.h"
#include "session/run_options.h"

namespace qrk {

struct PlaySettings {
  std::string room;  // the room file
  RunOptions run;
  int64_t maxFrames = HeadlessOptions{}.maxFrames;
  std::string script;  // the script that plays it: its events, and options under those of run
  std::vector<ScriptEvent> events;               // without a script, the input given
  std::string png, state, tones, trace, record;  // the files written, when named
  bool window = false;                           // in the play-test's window
  bool watch = false;                            // ... and again at every save of the room
  bool fast = false;     // on a device of the caller's with a script: as fast as it runs
  int64_t from = 0;      // shown with a script: opened frozen at this frame, played to it at once
  bool verbose = false;  // say which sprites.csp is used
  std::string spriteArchive = HeadlessOptions{}.spriteArchive;
  // Many runs instead of one, side by side: the script with each of these
  // seeds (--seeds A-B), and the timing window of each of its keys
  // (--windows).
  std::vector<uint64_t> seeds;
  bool windows = false;
};

// The names of the files a run of s writes, named or not.
inline std::array<const std::string*, 5> OutputFiles(const PlaySettings& s) {
  return {&s.record, &s.png, &s.state, &s.tones, &s.trace};
}

// The headless machine's options for a run of s: those of its run, its
// frame limit, its events and its sprites.
HeadlessOptions HeadlessOf(const PlaySettings& s);

// Reads qroomtool play's words (the room file and its options, in any
// order) onto s; returns the complaint, empty when they are good.
std::string ParsePlaySettings(std::span<const std::string_view> words, PlaySettings& s);

// Reads a script's option lines onto run: only the options that shape the
// run, as a recording writes them. Returns the complaint, with the line in
// badLine, empty when they are good.
std::string ApplyScriptOptions(const std::vector<ScriptOption>& options, RunOptions& run,
                               int& badLine);

// A play-test's recording: the room it was played in, the options that
// shaped it, then what it consumed, frame by frame.
std::string RecordingText(const RunOptions& run, std::string_view roomName,
                          const std::vector<ScriptEvent>& consumed);

// How qroomtool play is used: its options, for --help and after a
// complaint about them.
extern const CommandHelp kPlayHelp;

}  // namespace qrk
