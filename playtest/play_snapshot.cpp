#include "playtest/play_snapshot.h"

namespace qrk {

void SaveSnapshot(const PlayTest& play, const HeadlessBackend& backend, PlaySnapshot& out) {
  out.g = play.g;
  out.machine = play.machine.SaveState();
  out.backend = backend.SaveRunState();
  out.mouse = static_cast<const MouseUnitState&>(play.mouse);
  out.mouseControl = play.mouseControl;
  out.events = play.events;
  out.loop = play.loop;
  out.pages = play.pages;
}

void RestoreSnapshot(PlayTest& play, HeadlessBackend& backend, const PlaySnapshot& snapshot) {
  play.g = snapshot.g;
  play.machine.RestoreState(snapshot.machine);
  backend.RestoreRunState(snapshot.backend);
  static_cast<MouseUnitState&>(play.mouse) = snapshot.mouse;  // on the run's own machine
  play.mouseControl = snapshot.mouseControl;
  play.events.ResumeFrom(snapshot.events);
  play.events.Rewound(snapshot.pages.shown);
  play.loop = snapshot.loop;
  play.pages = snapshot.pages;
}

}  // namespace qrk
