#include "session/play_run.h"

#include <memory>
#include <string>

#include "platform/file_in_place.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"
#include "playtest/state_json.h"
#include "room/game_state.h"
#include "room/short_string.h"
#include "session/room_file_check.h"
#include "session/script_file.h"

namespace qrk {

namespace {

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

// The script of s, its events and the options it holds under those of s;
// false after saying what is wrong.
bool ReadScript(Machine& machine, PlaySettings& s, PlayScript& script) {
  if (!ReadToolScript(machine, "play", s.script, script)) return false;
  RunOptions scripted;
  int line = 0;
  if (std::string complaint = ApplyScriptOptions(script.options, scripted, line);
      !complaint.empty()) {
    machine.WriteErrorLine(s.script + ":" + std::to_string(line) + ": " + complaint);
    return false;
  }
  s.run = Over(s.run, scripted);  // the options given win
  s.events = std::move(script.events);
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

void SetPlaySwitches(GameState& g, const RunOptions& run) {
  g.pushMode = run.multiplePushes ? 2 : 1;
  g.soundOn = run.silent ? 0 : 1;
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
  if (!s.png.empty() || !s.state.empty()) play.WantTheEnd();
  const PlayEnd end = play.Run();
  if (end == PlayEnd::kNoGraphics) {
    report.Fail("the play-test's window cannot be opened");
    return {kPlayTrouble, {}, {}, {}};
  }
  const std::string said = EndAfterFramesText(end, backend.PagesShown());
  const std::string line = timed ? said + ", " + ClockText(backend.Microseconds() / 10000) : said;
  console.WriteLine(line);

  for (const ScriptEvent& shot : backend.ShotsNotTaken()) {
    console.WriteErrorLine("qroomtool play: warning: no shot " + shot.file.Name() +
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
      RecordingText(s.run, roomName, backend.Consumed(end == PlayEnd::kFrameLimit));
  write(s.record, [&] { return recording; });
  return {report.Failed()            ? kPlayTrouble
          : end == PlayEnd::kCleared ? 0
                                     : 1,
          line, said, recording, end};
}

std::string PlayTimeText(const PlayOutcome& outcome) {
  const size_t from = outcome.end.size() + 2;  // after ", "
  return outcome.line.size() > from ? outcome.line.substr(from) : std::string();
}

bool ReadyPlay(Machine& console, PlaySettings& s, GameState& g) {
  PlayScript script;
  if (!s.script.empty() && !ReadScript(console, s, script)) return false;
  if (ReadToolRoomFile(console, "play", s.room, g) != 0) return false;
  SetPlaySwitches(g, s.run);
  const std::string name(WithoutTrailingSpaces(g.roomName.View()));
  if (!script.room.empty() && script.room != name) {
    console.WriteErrorLine("qroomtool play: warning: the script was recorded in the room '" +
                           script.room + "', not '" + name + "'");
  }
  return true;
}

PlayOutcome Play(Machine& console, const PlaySettings& given, Backend* device) {
  PlaySettings s = given;
  if (s.from > 0 && (s.script.empty() || (!s.window && !s.watch && !device) || s.fast)) {
    console.WriteErrorLine(
        "qroomtool play: --from opens a script's play at a frame: it needs --script and "
        "--window");
    return {kPlayTrouble, {}, {}, {}};
  }
  auto g = std::make_unique<GameState>();
  if (!ReadyPlay(console, s, *g)) return {kPlayTrouble, {}, {}, {}};

  if (s.window || s.watch) return PlayInWindow(console, s, *g);
  PlayTrace trace;
  PlayTrace* const observer = s.trace.empty() ? nullptr : &trace;
  std::unique_ptr<HeadlessPlay> play;
  if (device) {
    // Played live, a play-test that ends by itself (cleared) stays on the
    // device with how it ended until a key or a click, so that the moment
    // is seen; one ended by Esc or a close goes at once.
    const bool live = s.script.empty() && !s.fast;
    FrameDriver* driver = nullptr;
    play = ShownPlay(*device, s, *g, observer, [&](FrameDriver& d) {
      driver = &d;
      d.KeepWindowOpen(live);
    });
    PlayOutcome outcome = PlayOnce(console, *play, trace, s, 1, false);
    if (!live) return outcome;
    if (outcome.how == PlayEnd::kCleared && !driver->CloseRequested()) {
      ShowPlayEnd(*driver, outcome, "a key or a click goes on");
      WaitForAKeyOrClick(*device);
    }
    device->SetGraphics(false);
    return outcome;
  }
  // The script moves to the play, held once; s keeps every other setting.
  std::vector<ScriptEvent> events = std::move(s.events);
  HeadlessOptions options = HeadlessOf(s);
  options.events = std::move(events);
  play = std::make_unique<HeadlessPlay>(*g, std::move(options), observer);
  return PlayOnce(console, *play, trace, s, 1, false);
}

}  // namespace qrk
