#include "playtest/tick_handler.h"

#include "playtest/mouse_tick.h"
#include "sim/tick_cells.h"
#include "sim/tick_effects.h"
#include "sim/tick_figure.h"

namespace qrk {

void TickHandler(void* playTest) {
  PlayTest& play = *static_cast<PlayTest*>(playTest);
  GameState& g = play.g;
  // Mouse input first, so that what it starts this tick is seen by the
  // effects and cells in the same tick; the figure moves even while paused.
  if (g.paused == 0) {
    if (g.mousePresent == 1) MouseTick(g, play.mouse, play.mouseControl);
    TickEffects(g);
    TickCells(g, play.machine);
    play.events.Report(g);
  }
  TickFigure(g, play.machine);
  const TickVector previous = play.previousTickHandler;
  if (previous.handler) previous.handler(previous.context);
}

void InstallTickHandler(PlayTest& play) {
  play.previousTickHandler = play.machine.GetTickVector();
  play.machine.SetTickVector(TickVector{&TickHandler, &play});
}

void RemoveTickHandler(PlayTest& play) { play.machine.SetTickVector(play.previousTickHandler); }

}  // namespace qrk
