#pragma once
// The room played as it stands, unsaved, in the editor's window: the
// play-test of qroomtool play --window, on a headless machine of its own,
// shown and played on the editor's device (its window, or the machine of
// its script) through a frame driver, so that it starts as a fresh
// play-test does and leaves the editor's machine and view as they were.
// The tool that runs the editor gives it the play; the editor keeps the
// last one's recording for the room's solution file.
#include <functional>
#include <string>

namespace qrk {

class Backend;

struct TestPlayResult {
  std::string end;        // how it ended: "cleared after 318 frames"
  std::string recording;  // what it was given, as a script that plays it again
};

struct TestPlayer {
  // Plays text as a room on device; false, with why, when it does not read.
  std::function<bool(Backend& device, const std::string& text, TestPlayResult& result,
                     std::string& why)>
      play;
  std::string solutionFile;  // where a test-play is kept
};

}  // namespace qrk
