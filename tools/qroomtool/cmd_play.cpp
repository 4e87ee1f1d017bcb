// qroomtool play: the play-test of qroomkit -t, driven frame by frame
// (playtest/frame_driver.h): on the headless machine by a script, as fast
// as it can run; or, with --window, in the play-test's window at real
// speed, played by the user or by the script. The same room, options and
// script give the same output files, byte for byte, and --record writes
// what a run was given as a script that gives them again. Like diff it
// exits 0 when the room was cleared, 1 when the run ended without clearing
// it, 2 for trouble. The session itself is session/play_run.h.
#include <string>

#include "platform/machine.h"
#include "session/installed_data.h"
#include "session/play_run.h"
#include "tools/qroomtool/commands.h"

namespace qrk {

int ToolPlay(Machine& machine, ToolArgs args) {
  PlaySettings s;
  if (const std::string complaint = ParsePlaySettings(args, s); !complaint.empty()) {
    machine.WriteErrorLine("qroomtool play: " + complaint);
    machine.WriteErrorLine(UsageText(kPlayHelp));
    return kPlayTrouble;
  }
  s.spriteArchive = SpriteArchiveFor(machine, "play", s.verbose);
  return Play(machine, s).status;
}

}  // namespace qrk
