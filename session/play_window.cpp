// qroomtool play --window: the play-test in its window at real speed, and
// with --watch a session that plays the room again whenever its file is
// saved, on F5, and on a key after an end. The editor's test-play is this
// play-test too, on the editor's window (session/test_play.h).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_in_place.h"
#include "platform/file_watch.h"
#include "platform/load_sdl_backend.h"
#include "platform/machine.h"
#include "playtest/frame_driver.h"
#include "playtest/frame_overlay.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"
#include "room/game_state.h"
#include "session/play_run.h"
#include "session/room_file_check.h"

namespace qrk {

namespace {

// After an end, keys count from this long on: a key still held from the
// play (its repeats) does not start the next at once.
constexpr int64_t kKeysAfterEndMicros = 500000;
constexpr int64_t kWaitStepMicros = 20000;
constexpr const char* kAgain = "a key, F5 or a save plays again";

// The room file as it reads now, with what check says of it (only its
// complaints unless sayOk); null when it does not read.
std::unique_ptr<GameState> Reread(Machine& console, const PlaySettings& s, bool sayOk) {
  auto g = std::make_unique<GameState>();
  if (CheckRoomFile(console, s.room, *g, !sayOk) != 0) return nullptr;
  SetPlaySwitches(*g, s.run);
  return g;
}

// Shows the end until another go is wanted: true for a key, or for a save
// of the room file that reads (which then is the room); false when the
// window is closed.
bool WaitForAnotherGo(Machine& console, Backend& device, FileWatch& watch, const PlaySettings& s,
                      std::unique_ptr<GameState>& room) {
  const int64_t keysFrom = device.Microseconds() + kKeysAfterEndMicros;
  std::vector<InputEvent> input;
  for (;;) {
    input.clear();
    device.TakeInput(input);
    if (device.CloseRequested()) return false;
    const bool key = std::any_of(input.begin(), input.end(),
                                 [](const InputEvent& e) { return e.kind == InputKind::kKey; });
    if (key && device.Microseconds() >= keysFrom) {
      if (auto again = Reread(console, s, false)) room = std::move(again);
      return true;
    }
    if (watch.Saved()) {
      if (auto saved = Reread(console, s, true)) {
        room = std::move(saved);
        return true;
      }
    }
    device.SleepUntil(device.Microseconds() + kWaitStepMicros);
  }
}

}  // namespace

void ShowPlayEnd(FrameDriver& driver, const PlayOutcome& outcome, const std::string& next) {
  std::vector<std::string> lines = {outcome.end};
  if (std::string time = PlayTimeText(outcome); !time.empty()) lines.push_back(std::move(time));
  lines.push_back(next);
  driver.drawOver = [lines](VideoAdapter& page) { DrawTopLines(page, lines); };
  driver.ShowPage();
}

void WaitForAKeyOrClick(Backend& device) {
  const int64_t from = device.Microseconds() + kKeysAfterEndMicros;
  std::vector<InputEvent> input;
  while (!device.CloseRequested()) {
    input.clear();
    device.TakeInput(input);
    const bool taken = std::any_of(input.begin(), input.end(), [](const InputEvent& e) {
      return e.kind == InputKind::kKey || e.kind == InputKind::kPress;
    });
    if (taken && device.Microseconds() >= from) return;
    device.SleepUntil(device.Microseconds() + kWaitStepMicros);
  }
}

std::unique_ptr<HeadlessPlay> ShownPlay(Backend& device, const PlaySettings& s,
                                        const GameState& room, PlayTrace* trace,
                                        const std::function<void(FrameDriver&)>& setUp) {
  const DriveMode mode = s.fast             ? DriveMode::kFast
                         : s.script.empty() ? DriveMode::kLive
                                            : DriveMode::kScript;
  auto play =
      std::make_unique<HeadlessPlay>(room, HeadlessOf(s), trace, [&](HeadlessBackend& headless) {
        auto driver = std::make_unique<FrameDriver>(headless, device, mode);
        if (setUp) setUp(*driver);
        return driver;
      });
  if (s.from > 0 && play->Debugger()) play->Debugger()->OpenAt(s.from);
  return play;
}

PlayOutcome PlayInWindow(Machine& console, const PlaySettings& s, const GameState& first) {
  const PlayOutcome trouble{kPlayTrouble, {}, {}, {}};
  // Bad input is refused before the window opens.
  for (const std::string* path : OutputFiles(s)) {
    if (path->empty()) continue;
    if (const std::string why = CheckWritable(*path); !why.empty()) {
      console.WriteErrorLine("qroomtool play: " + *path + ": " + why);
      return trouble;
    }
  }
  std::unique_ptr<FileWatch> watch;
  if (s.watch) {
    watch = std::make_unique<FileWatch>(s.room);
    if (!watch->Watching()) {
      console.WriteErrorLine("qroomtool play: " + watch->Error());
      return trouble;
    }
  }
  std::unique_ptr<Backend> device = LoadSdlBackend();
  if (!device->SetGraphics(true)) {
    console.WriteErrorLine("qroomtool play: the play-test's window cannot be opened");
    return trouble;
  }
  auto room = std::make_unique<GameState>(first);  // the room as last read
  std::unique_ptr<GameState> saved;                // as saved during a play-test
  PlayOutcome last = trouble;
  for (int n = 1;; ++n) {
    FrameDriver* driver = nullptr;
    PlayTrace trace;
    auto play =
        ShownPlay(*device, s, *room, s.trace.empty() ? nullptr : &trace, [&](FrameDriver& d) {
          driver = &d;
          if (!s.watch) return;
          d.KeepWindowOpen(true);
          d.SetStopKey(SpecialKey(ScanCode::kF5));
          // A save that does not read leaves the play-test going.
          d.stopWanted = [&] { return watch->Saved() && (saved = Reread(console, s, true)); };
        });
    last = PlayOnce(console, *play, trace, s, n, true);
    if (!s.watch || driver->CloseRequested() || last.line.empty()) break;
    if (driver->StopRequested()) {
      if (!saved) saved = Reread(console, s, false);  // F5: the file as it reads now
      if (saved) room = std::move(saved);
      continue;
    }
    device->SetCaption("qroomtool play: " + last.line +
                       " - a key, F5 or a save of the room file plays again");
    ShowPlayEnd(*driver, last, kAgain);
    if (!WaitForAnotherGo(console, *device, *watch, s, room)) break;
  }
  device->SetGraphics(false);
  return last;
}

}  // namespace qrk
