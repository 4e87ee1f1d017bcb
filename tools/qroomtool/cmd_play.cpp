// qroomtool play: the play-test of qroomkit -t, driven frame by frame
// (playtest/frame_driver.h): on the headless machine by a script, as fast
// as it can run; or, with --window (or on the web page), in the
// play-test's window at real speed, played by the user or by the script. The same room, options and
// script give the same output files, byte for byte, and --record writes
// what a run was given as a script that gives them again. Like diff it
// exits 0 when the room was cleared, 1 when the run ended without clearing
// it, 2 for trouble.
#include <memory>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"
#include "playtest/state_json.h"
#include "room/game_state.h"
#include "tools/qroomtool/commands.h"
#include "tools/qroomtool/play_run.h"
#include "tools/qroomtool/tool_file.h"
#include "tools/qroomtool/tool_room_file.h"
#include "tools/qroomtool/tool_script.h"

namespace qrk {

namespace {

constexpr std::string_view kUsage =
    "Usage: qroomtool play ROOMFILE [-me] [-ns] [--seed N] [--script FILE] [--frame-time H]\n"
    "         [--clock HH:MM:SS.hh] [--max-frames N] [--no-mouse] [--png FILE] [--state FILE]\n"
    "         [--tones FILE] [--trace FILE] [--record FILE] [--window] [--watch] [--from F]\n"
    "Plays the room without a window, or in one, and prints how the play-test ended.\n"
    "  --seed N           the random seed (default 1)\n"
    "  --script FILE      input events, one a line: F key K | F mouse X Y | F press BUTTON |\n"
    "                     F release BUTTON | F shot FILE | F frame-time H | F stop\n"
    "                     (F: the frame, from 1)\n"
    "  --frame-time H     hundredths of a second each frame shown takes (default 2)\n"
    "  --clock T          the time of day at the start (default 12:00:00.00)\n"
    "  --max-frames N     stop after N frames (default 360000)\n"
    "  --no-mouse         no mouse driver answers\n"
    "  --png FILE         the last frame shown, as a picture\n"
    "  --state FILE       the final game state as JSON\n"
    "  --tones FILE       the speaker's tones: microseconds and hertz, one change a line\n"
    "  --trace FILE       the game's events, one a line, with their frame and clock\n"
    "  --record FILE      what the play-test was given, as a script that plays it again\n"
    "  --window           in the play-test's window at real speed: played by you, or by the\n"
    "                     script (whose keys and Esc still work)\n"
    "  --watch            in the window, play again when the room file is saved, on F5, and\n"
    "                     on any key after an end\n"
    "  --from F           with --script and --window: open frozen at frame F, the script\n"
    "                     played there at once (F6 runs, F7 and F8 step, F9 the ball's way)";

std::string TonesText(const std::vector<ToneRecord>& tones) {
  std::string text;
  for (const ToneRecord& t : tones) {
    text += std::to_string(t.atMicros) + " " + std::to_string(t.hz) + "\n";
  }
  return text;
}

class Reporter {
 public:
  explicit Reporter(Machine& machine) : machine_(machine) {}
  void Fail(const std::string& what) {
    machine_.WriteErrorLine("qroomtool play: " + what);
    failed_ = true;
  }
  bool Failed() const { return failed_; }

 private:
  Machine& machine_;
  bool failed_ = false;
};

// The script of --script, and the options it holds under those of the
// command line; false after saying what is wrong.
bool ReadScript(Machine& machine, ToolArgs args, PlaySettings& s, PlayScript& script) {
  if (!ReadToolScript(machine, "play", s.script, script)) return false;
  PlaySettings merged;
  int line = 0;
  if (std::string complaint = ApplyScriptOptions(script.options, merged, line);
      !complaint.empty()) {
    machine.WriteErrorLine(s.script + ":" + std::to_string(line) + ": " + complaint);
    return false;
  }
  ParsePlaySettings(args, merged);  // the command line's options win
  merged.headless.events = std::move(script.events);
  s = std::move(merged);
  return true;
}

}  // namespace

std::string NumberedPath(const std::string& path, int n) {
  if (n <= 1) return path;
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  const std::string number = "." + std::to_string(n);
  return dot != std::string::npos && dot > name ? path.substr(0, dot) + number + path.substr(dot)
                                                : path + number;
}

void SetPlaySwitches(GameState& g, const PlaySettings& s) {
  g.pushMode = s.multiplePushes ? 2 : 1;
  g.soundOn = s.silent ? 0 : 1;
}

PlayOutcome PlayOnce(Machine& console, HeadlessPlay& play, const PlayTrace& trace,
                     const PlaySettings& s, int n, bool timed) {
  Reporter report(console);
  HeadlessBackend& backend = play.Backend();
  backend.onShot = [&](const std::string& file, const CapturedFrame& frame) {
    std::string error;
    if (!WritePagePng(file, frame.pixels.data(), frame.dac, error))
      report.Fail(file + ": " + error);
  };
  const std::string roomName(play.State().roomName.View());
  const PlayEnd end = play.Run();
  if (end == PlayEnd::kNoGraphics) {
    report.Fail("the play-test's window cannot be opened");
    return {kPlayTrouble, {}, {}, {}};
  }
  const std::string said =
      std::string(PlayEndText(end)) + " after " + std::to_string(backend.PagesShown()) + " frames";
  const std::string line = timed ? said + ", " + ClockText(backend.Microseconds() / 10000) : said;
  console.WriteLine(line);

  for (const ScriptEvent& shot : backend.ShotsNotTaken()) {
    console.WriteErrorLine("qroomtool play: warning: no shot " + shot.file +
                           ", the run ended before frame " + std::to_string(shot.frame));
  }
  // The last page and the final state as drawing every page leaves them.
  std::unique_ptr<HeadlessPlay> drawn;
  if (!s.png.empty() || !s.state.empty()) drawn = play.ReplayDrawn();
  const HeadlessPlay& last = drawn ? *drawn : play;
  const std::string png = NumberedPath(s.png, n);
  std::string error;
  if (!s.png.empty() && last.Backend().HasFrame() &&
      !WritePagePng(png, last.Backend().LastFrame().pixels.data(), last.Backend().LastFrame().dac,
                    error)) {
    report.Fail(png + ": " + error);
  }
  auto write = [&](const std::string& path, auto text) {
    if (path.empty()) return;
    const std::string file = NumberedPath(path, n);
    if (const std::string why = WriteFileInPlace(file, text()); !why.empty()) {
      report.Fail(file + ": " + why);
    }
  };
  write(s.state, [&] { return StateToJson(last.State()); });
  write(s.tones, [&] { return TonesText(backend.Tones()); });
  write(s.trace, [&] { return trace.Text(); });
  const std::string recording =
      RecordingText(s, roomName, backend.Consumed(end == PlayEnd::kFrameLimit));
  write(s.record, [&] { return recording; });
  return {report.Failed() ? kPlayTrouble : end == PlayEnd::kCleared ? 0 : 1, line, said, recording};
}

namespace {

// Without a device, the run on the headless machine alone.
int PlayCommand(Machine& machine, ToolArgs args, Backend* device, bool fast) {
  PlaySettings s;
  if (std::string complaint = ParsePlaySettings(args, s); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool play: " + complaint);
    machine.WriteErrorLine(kUsage);
    return kPlayTrouble;
  }
  if (s.from > 0 && (s.script.empty() || (!s.window && !s.watch && !device))) {
    machine.WriteErrorLine(
        "qroomtool play: --from plays a script in the window: it needs "
        "--script and --window");
    return kPlayTrouble;
  }
  PlayScript script;
  if (!s.script.empty() && !ReadScript(machine, args, s, script)) return kPlayTrouble;

  auto g = std::make_unique<GameState>();
  if (ReadToolRoomFile(machine, "play", s.room, *g) != 0) return kPlayTrouble;
  SetPlaySwitches(*g, s);
  const std::string name(WithoutTrailingSpaces(g->roomName.View()));
  if (!script.room.empty() && script.room != name) {
    machine.WriteErrorLine("qroomtool play: warning: the script was recorded in the room '" +
                           script.room + "', not '" + name + "'");
  }

  if (s.window || s.watch) return PlayInWindow(machine, s, *g);
  PlayTrace trace;
  PlayTrace* const observer = s.trace.empty() ? nullptr : &trace;
  const std::unique_ptr<HeadlessPlay> play =
      device ? ShownPlay(*device, s, *g, observer, {}, fast)
             : std::make_unique<HeadlessPlay>(*g, s.headless, observer);
  return PlayOnce(machine, *play, trace, s, 1, false).status;
}

}  // namespace

int ToolPlay(Machine& machine, ToolArgs args) { return PlayCommand(machine, args, nullptr, false); }

int ToolPlayOn(Machine& machine, ToolArgs args, Backend& device, bool fast) {
  return PlayCommand(machine, args, &device, fast);
}

}  // namespace qrk
