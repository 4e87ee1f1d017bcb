// qroomtool play: the play-test of qroomkit -t on the headless machine,
// driven by a script, as fast as it can run. The same room, options and
// script give the same output files, byte for byte. Like diff it exits 0
// when the room was cleared, 1 when the run ended without clearing it, 2
// for trouble.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/room_file_name.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"
#include "playtest/state_json.h"
#include "room/game_state.h"
#include "tools/qroomtool/commands.h"
#include "tools/qroomtool/play_options.h"
#include "tools/qroomtool/tool_room_file.h"
#include "tools/qroomtool/tool_script.h"

namespace qrk {

namespace {

constexpr int kTrouble = 2;

constexpr std::string_view kUsage =
    "Usage: qroomtool play ROOMFILE [-me] [-ns] [--seed N] [--script FILE] [--frame-time H]\n"
    "         [--clock HH:MM:SS.hh] [--max-frames N] [--no-mouse] [--png FILE] [--state FILE]\n"
    "         [--tones FILE] [--trace FILE]\n"
    "Plays the room without a window and prints how the play-test ended.\n"
    "  --seed N           the random seed (default 1)\n"
    "  --script FILE      input events, one a line: F key K | F mouse X Y | F press BUTTON |\n"
    "                     F release BUTTON | F shot FILE (F: the frame, from 1)\n"
    "  --frame-time H     hundredths of a second each frame shown takes (default 2)\n"
    "  --clock T          the time of day at the start (default 12:00:00.00)\n"
    "  --max-frames N     stop after N frames (default 360000)\n"
    "  --no-mouse         no mouse driver answers\n"
    "  --png FILE         the last frame shown, as a picture\n"
    "  --state FILE       the final game state as JSON\n"
    "  --tones FILE       the speaker's tones: microseconds and hertz, one change a line\n"
    "  --trace FILE       the game's events, one a line, with their frame and clock";

struct PlayOptions {
  std::string room;
  bool multiplePushes = false;
  bool silent = false;
  std::string script, png, state, tones, trace;
  HeadlessOptions headless;
};

// HH:MM:SS.hh to hundredths of a second since midnight.
std::optional<int32_t> TimeOfDay(std::string_view text) {
  if (text.size() < 10 || text[text.size() - 3] != '.' || text[text.size() - 6] != ':' ||
      text[text.size() - 9] != ':') {
    return std::nullopt;
  }
  const auto h = ParseWholeNumber<int32_t>(text.substr(0, text.size() - 9), 0, 23);
  const auto m = ParseWholeNumber<int32_t>(text.substr(text.size() - 8, 2), 0, 59);
  const auto s = ParseWholeNumber<int32_t>(text.substr(text.size() - 5, 2), 0, 59);
  const auto hh = ParseWholeNumber<int32_t>(text.substr(text.size() - 2, 2), 0, 99);
  if (!h || !m || !s || !hh) return std::nullopt;
  return *h * 360000 + *m * 6000 + *s * 100 + *hh;
}

// Reads the command line; returns the complaint, empty when it is good.
std::string ParseOptions(ToolArgs args, PlayOptions& o) {
  if (args.empty()) return "a room file is needed";
  o.room = CompleteRoomFileName(args[0]);  // as qroomkit -t completes it
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view a = args[i];
    std::string complaint;
    if (TakePlayOption(args, i, o.headless, o.multiplePushes, complaint)) {
      if (!complaint.empty()) return complaint;
      continue;
    }
    if (a == "-ns") {
      o.silent = true;
      continue;
    }
    if (i + 1 >= args.size()) return "unknown option or missing value: " + std::string(a);
    const std::string_view v = args[++i];
    if (a == "--clock") {
      auto t = TimeOfDay(v);
      if (!t) return "--clock takes a time of day as HH:MM:SS.hh, not " + std::string(v);
      o.headless.startTimeOfDay = *t;
    } else if (a == "--max-frames") {
      auto n = ParseWholeNumber<int64_t>(v, 1, INT64_MAX);
      if (!n) return "--max-frames takes a whole number from 1 on, not " + std::string(v);
      o.headless.maxFrames = *n;
    } else if (a == "--script") {
      o.script = std::string(v);
    } else if (a == "--png") {
      o.png = std::string(v);
    } else if (a == "--state") {
      o.state = std::string(v);
    } else if (a == "--tones") {
      o.tones = std::string(v);
    } else if (a == "--trace") {
      o.trace = std::string(v);
    } else {
      return "unknown option " + std::string(a);
    }
  }
  return {};
}

// Written beside the target and renamed over it, so a failed write leaves
// no half-written file.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (out) {
      out.close();
      std::error_code ec;
      std::filesystem::rename(part, path, ec);
      if (!ec) return true;
      error = ec.message();
    } else {
      error = "cannot write the file";
    }
  }
  std::error_code ignored;
  std::filesystem::remove(part, ignored);
  return false;
}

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

}  // namespace

int ToolPlay(Machine& machine, ToolArgs args) { return ToolPlayShown(machine, args, {}); }

int ToolPlayShown(Machine& machine, ToolArgs args, const ShowPlay& show) {
  PlayOptions o;
  if (std::string complaint = ParseOptions(args, o); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool play: " + complaint);
    machine.WriteErrorLine(kUsage);
    return kTrouble;
  }
  Reporter report(machine);

  if (!o.script.empty() && !ReadToolScript(machine, "play", o.script, o.headless.events)) {
    return kTrouble;
  }

  GameState g{};
  if (ReadToolRoomFile(machine, "play", o.room, g) != 0) return kTrouble;
  g.pushMode = o.multiplePushes ? 2 : 1;
  g.soundOn = o.silent ? 0 : 1;

  PlayTrace trace;
  auto play =
      std::make_unique<HeadlessPlay>(g, o.headless, o.trace.empty() ? nullptr : &trace, show);
  HeadlessBackend& backend = play->Backend();
  backend.onShot = [&](const std::string& file, const CapturedFrame& frame) {
    std::string error;
    if (!WritePagePng(file, frame.pixels.data(), frame.dac, error))
      report.Fail(file + ": " + error);
  };
  const PlayEnd end = play->Run();
  machine.WriteLine(std::string(PlayEndText(end)) + " after " +
                    std::to_string(backend.PagesShown()) + " frames");

  for (const ScriptEvent& shot : backend.ShotsNotTaken()) {
    machine.WriteErrorLine("qroomtool play: warning: no shot " + shot.file +
                           ", the run ended before frame " + std::to_string(shot.frame));
  }
  // The last page and the final state as drawing every page leaves them.
  std::unique_ptr<HeadlessPlay> drawn;
  if (!o.png.empty() || !o.state.empty()) drawn = play->ReplayDrawn();
  const HeadlessPlay& last = drawn ? *drawn : *play;
  std::string error;
  if (!o.png.empty() && last.Backend().HasFrame() &&
      !WritePagePng(o.png, last.Backend().LastFrame().pixels.data(), last.Backend().LastFrame().dac,
                    error)) {
    report.Fail(o.png + ": " + error);
  }
  if (!o.state.empty() && !WriteWholeFile(o.state, StateToJson(last.State()), error)) {
    report.Fail(o.state + ": " + error);
  }
  if (!o.tones.empty() && !WriteWholeFile(o.tones, TonesText(backend.Tones()), error)) {
    report.Fail(o.tones + ": " + error);
  }
  if (!o.trace.empty() && !WriteWholeFile(o.trace, trace.Text(), error)) {
    report.Fail(o.trace + ": " + error);
  }
  if (report.Failed()) return kTrouble;
  return end == PlayEnd::kCleared ? 0 : 1;
}

}  // namespace qrk
