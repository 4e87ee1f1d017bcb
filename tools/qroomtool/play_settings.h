#pragma once
// The settings of qroomtool play: from its command line, and from the
// option lines of a script, where a recording keeps the options that shape
// its run so that replaying it needs none of them repeated.
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/play_script.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

struct PlaySettings {
  std::string room;
  bool multiplePushes = false;  // -me
  bool silent = false;          // -ns
  bool window = false;
  bool watch = false;
  std::string script, png, state, tones, trace, record;
  int64_t from = 0;  // --from: the shown run opens frozen at this frame
  HeadlessOptions headless;
};

// Reads the command line (the room file first) onto s; returns the
// complaint, empty when it is good.
std::string ParsePlaySettings(ToolArgs args, PlaySettings& s);

// Reads a script's option lines onto s: only the options that shape the
// run, as a recording writes them. Returns the complaint, with the line in
// badLine, empty when they are good.
std::string ApplyScriptOptions(const std::vector<ScriptOption>& options, PlaySettings& s,
                               int& badLine);

// A play-test's recording: the room it was played in, the options that
// shaped it, then what it consumed, frame by frame.
std::string RecordingText(const PlaySettings& s, std::string_view roomName,
                          const std::vector<ScriptEvent>& consumed);

}  // namespace qrk
