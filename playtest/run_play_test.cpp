#include "playtest/run_play_test.h"

#include <string>

#include "display/backdrop.h"
#include "display/palette.h"
#include "display/vga.h"
#include "mouse/mouse.h"
#include "platform/machine.h"
#include "playtest/play_loop.h"
#include "playtest/tick_handler.h"
#include "room/game_state.h"

namespace qrk {

namespace {

constexpr size_t kPageBlock = 65535;

std::string Caption(const GameState& g) {
  std::string_view name = g.roomName.View();
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name.empty() ? "qroomkit" : "qroomkit - " + std::string(name);
}

}  // namespace

void ReleasePlayMemory(PlayMemory& memory) {
  FreeAligned(memory.drawPage);
  FreeAligned(memory.backdropPage);
  FreeSpriteBanks(memory.banks);
}

void RunPlayTest(Machine& machine, GameState& g) {
  PlayMemory memory;
  LoadSprites(machine, memory.banks);

  DisplayUnit unit;
  StartDisplayUnit(unit, machine);
  machine.GetBackend().SetCaption(Caption(g));
  if (!EnterVgaMode(unit)) {
    FreeSpriteBanks(memory.banks);
    machine.WriteLine("Sorry, VGA videocard not found (& required)");
    machine.WriteLine("");
    return;
  }
  SetPalette(unit, GamePalette);
  AllocAligned(memory.drawPage, kPageBlock);
  SetDrawTarget(unit, memory.drawPage.data());

  MouseUnit mouse;
  StartMouseUnit(mouse, machine);
  PlayTest play{machine, g, mouse,
                FrameResources{unit, memory.banks, mouse, memory.backdropPage, memory.drawPage}};
  InstallTickHandler(play);
  ResetMouse(mouse, g);
  machine.Randomize();
  BuildBackdrop(unit, memory.banks, memory.backdropPage, memory.drawPage.data());
  g.elapsedTime = 0;

  PlayLoop(play);

  RemoveTickHandler(play);
  LeaveVgaMode(unit);
  ReleasePlayMemory(memory);
  machine.WriteLine("");
}

}  // namespace qrk
