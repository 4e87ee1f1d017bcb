#pragma once
// The room played as it stands, unsaved, in the editor's window: the
// play-test of qroomtool play --window, on a headless machine of its own,
// shown and played on the editor's device (its window, or the machine of
// its script) through a frame driver, so that it starts as a fresh
// play-test does and leaves the editor's machine and view as they were.
#include <optional>
#include <string>

#include "platform/headless/headless_backend.h"
#include "playtest/play_observer.h"
#include "session/play_settings.h"

namespace qrk {

class Backend;
class Machine;

struct TestPlayResult {
  std::string end;        // how it ended: "cleared after 318 frames"
  std::string recording;  // what it was given, as a script that plays it again
  PlayEnd how = PlayEnd::kEsc;
  std::optional<CapturedFrame> picture;  // its last page, as the device showed it
  std::string time;                      // what it took on its clock: "0:00:06.36"
};

// Plays text as a room on device with the options of s, its end said on
// console as qroomtool play --window says it; false, with why, when it
// does not read or cannot be shown.
bool TestPlay(Machine& console, Backend& device, const PlaySettings& s, const std::string& text,
              TestPlayResult& result, std::string& why);

}  // namespace qrk
