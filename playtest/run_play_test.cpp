#include "playtest/run_play_test.h"

#include <string>

#include "display/palette.h"
#include "display/vga.h"
#include "mouse/mouse.h"
#include "platform/machine.h"
#include "playtest/play_loop.h"
#include "playtest/play_scene.h"
#include "playtest/tick_handler.h"
#include "room/game_state.h"

namespace qrk {

namespace {

std::string Caption(const GameState& g) {
  std::string_view name = g.roomName.View();
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name.empty() ? "qroomkit" : "qroomkit - " + std::string(name);
}

}  // namespace

PlayEnd RunPlayTest(Machine& machine, GameState& g, PlayObserver* observer) {
  PlayScene scene;
  LoadSprites(machine, scene.memory.banks);

  StartDisplayUnit(scene.unit, machine);
  machine.GetBackend().SetCaption(Caption(g));
  machine.GetBackend().SetSpeakerUsed(g.soundOn != 0);
  if (!EnterVgaMode(scene.unit)) {
    FreeSpriteBanks(scene.memory.banks);
    machine.WriteLine("Sorry, VGA videocard not found (& required)");
    machine.WriteLine("");
    return PlayEnd::kNoGraphics;
  }
  SetPalette(scene.unit, GamePalette);
  ReadyDrawPage(machine, scene);

  PlayTest play{machine, g, scene.mouse, scene.Frame()};
  play.events.Listen(observer);
  InstallTickHandler(play);
  ResetMouse(scene.mouse, g);
  machine.Randomize();
  ReadyBackdrop(scene, g);

  const PlayEnd end = PlayLoop(play);

  RemoveTickHandler(play);
  LeaveVgaMode(scene.unit);
  ReleasePlayMemory(scene.memory);
  machine.WriteLine("");
  return end;
}

}  // namespace qrk
