#pragma once
// What the editor's test-play is given: the play session's settings, for
// the play-test of session/test_play.h, the console its end is said on,
// and where the editor keeps the last one's recording for the room's
// solution file.
#include <string>

#include "session/play_settings.h"

namespace qrk {

class Machine;

struct TestPlayer {
  Machine& console;
  PlaySettings settings;
  std::string solutionFile;  // where a test-play is kept
};

}  // namespace qrk
