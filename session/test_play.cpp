#include "session/test_play.h"

#include <memory>

#include "playtest/frame_driver.h"
#include "playtest/headless_play.h"
#include "playtest/play_trace.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "session/play_run.h"

namespace qrk {

bool TestPlay(Machine& console, Backend& device, const PlaySettings& s, const std::string& text,
              TestPlayResult& result, std::string& why) {
  auto g = std::make_unique<GameState>();
  if (!ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
    why = "the room does not read";
    return false;
  }
  SetPlaySwitches(*g, s.run);
  // Its window is the editor's, which stays open when it ends.
  const auto keepWindow = [](FrameDriver& driver) { driver.KeepWindowOpen(true); };
  PlayTrace trace;
  const std::unique_ptr<HeadlessPlay> run = ShownPlay(device, s, *g, nullptr, keepWindow);
  PlayOutcome outcome = PlayOnce(console, *run, trace, s, 1, true);
  if (outcome.end.empty()) {
    why = "it cannot be shown";
    return false;
  }
  result = {outcome.end, std::move(outcome.recording), outcome.how, std::nullopt,
            PlayTimeText(outcome)};
  if (run->Backend().HasFrame()) result.picture = run->Backend().LastFrame();
  return true;
}

}  // namespace qrk
