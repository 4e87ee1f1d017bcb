#pragma once
// A play session: what qroomtool play runs, the same with a window and
// without, and what the editor's test-play and the web page run. The
// play-test runs on the headless machine, shown and played on a device
// through a frame driver (playtest/frame_driver.h) or not; its end is said
// on the console, and the files asked for are written.
#include <functional>
#include <memory>
#include <string>

#include "playtest/play_observer.h"
#include "session/play_settings.h"

namespace qrk {

class Backend;
class FrameDriver;
class HeadlessPlay;
class Machine;
class PlayTrace;
struct GameState;

inline constexpr int kPlayTrouble = 2;

// path for the n-th play-test of a session: path itself for the first,
// then with ".n" before its extension (a.png, a.2.png; rec, rec.2).
std::string NumberedPath(const std::string& path, int n);

// The play-test's switches of run in a room just read.
void SetPlaySwitches(GameState& g, const RunOptions& run);

struct PlayOutcome {
  int status;             // the exit status: 0 cleared, 1 not, 2 trouble
  std::string line;       // how it ended, as said on the console
  std::string end;        // the same without the time
  std::string recording;  // what it was given, as a script that plays it again
  PlayEnd how = PlayEnd::kNoGraphics;
};

// The time the play-test took on its clock, as the console line says it
// after its end ("0:00:06.36"); empty when the line says none.
std::string PlayTimeText(const PlayOutcome& outcome);

// The room of s read into g, with the play-test's switches, and the script
// of s (its options under those of s) into s; false after saying what is
// wrong on the console's standard error.
bool ReadyPlay(Machine& console, PlaySettings& s, GameState& g);

// The play-test of s.room as qroomtool play plays it: the script of s read
// (its options under those of s), then played without a window, on device
// (as the window plays it, s.fast as fast as it runs) or, with s.window or
// s.watch, in the play-test's window; the outcome of the last run. What is
// wrong is said on the console's standard error.
PlayOutcome Play(Machine& console, const PlaySettings& s, Backend* device = nullptr);

// Runs play (whose observer, if any, is trace) and says how it ended
// ("cleared after 318 frames", with ", 0:00:06.36", the time it took, when
// timed); writes the files of s, numbered n.
PlayOutcome PlayOnce(Machine& console, HeadlessPlay& play, const PlayTrace& trace,
                     const PlaySettings& s, int n, bool timed);

// The play-test of room as the window plays it: on the headless machine,
// shown and played on device through a frame driver, live or by the script
// of s (s.fast: as fast as it runs); setUp, if given, readies the driver
// for the run.
std::unique_ptr<HeadlessPlay> ShownPlay(Backend& device, const PlaySettings& s,
                                        const GameState& room, PlayTrace* trace,
                                        const std::function<void(FrameDriver&)>& setUp = {});

// How the play-test ended (the time it took, when timed) and what comes
// next, over its last frame on the driver's device; the frame the files
// keep is the game's own.
void ShowPlayEnd(FrameDriver& driver, const PlayOutcome& outcome, const std::string& next);
// Until a key or a click on device (from half a second on: a key still held
// from the play does not count), or its window closed.
void WaitForAKeyOrClick(Backend& device);

// The play-test of the room in the window, once or, with --watch, again
// and again; the outcome of the last.
PlayOutcome PlayInWindow(Machine& console, const PlaySettings& s, const GameState& room);

}  // namespace qrk
