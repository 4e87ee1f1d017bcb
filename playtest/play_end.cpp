#include "playtest/play_observer.h"

namespace qrk {

const char* PlayEndText(PlayEnd end) {
  switch (end) {
    case PlayEnd::kNoGraphics:
      return "not started";
    case PlayEnd::kCleared:
      return "cleared";
    case PlayEnd::kEsc:
      return "ended by Esc";
    case PlayEnd::kFrameLimit:
      return "stopped";
    case PlayEnd::kBallLost:
      return "ball lost";
    case PlayEnd::kBallAtRest:
      return "ball at rest";
    case PlayEnd::kButtonHeld:
      return "button held";
    case PlayEnd::kRepeating:
      return "play repeats";
  }
  return "";
}

std::string EndAfterFramesText(PlayEnd end, int64_t frames) {
  return std::string(PlayEndText(end)) + " after " + std::to_string(frames) + " frames";
}

}  // namespace qrk
