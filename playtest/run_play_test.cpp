#include "playtest/run_play_test.h"

#include <string>

#include "display/palette.h"
#include "display/vga.h"
#include "mouse/mouse.h"
#include "platform/machine.h"
#include "playtest/play_loop.h"
#include "playtest/tick_handler.h"
#include "room/game_state.h"

namespace qrk {

namespace {

std::string Caption(const GameState& g) {
  const std::string_view name = WithoutTrailingSpaces(g.roomName.View());
  return name.empty() ? "qroomkit" : "qroomkit - " + std::string(name);
}

}  // namespace

PlayRun::PlayRun(Machine& machine, GameState& g, PlayObserver* observer, std::string spriteArchive)
    : play_{machine, g, scene_.mouse, scene_.Frame()}, spriteArchive_(std::move(spriteArchive)) {
  play_.events.Listen(observer);
}

PlayRun::~PlayRun() {
  if (holding_) Finish();
}

bool PlayRun::Start() {
  Machine& machine = play_.machine;
  GameState& g = play_.g;
  LoadSprites(machine, scene_.memory.banks, spriteArchive_.c_str());

  StartDisplayUnit(scene_.unit, machine);
  machine.GetBackend().SetCaption(Caption(g));
  machine.GetBackend().SetSpeakerUsed(g.soundOn != 0);
  if (!EnterVgaMode(scene_.unit)) {
    FreeSpriteBanks(scene_.memory.banks);
    machine.WriteLine("Sorry, VGA videocard not found (& required)");
    machine.WriteLine("");
    return false;
  }
  SetPalette(scene_.unit, GamePalette);
  ReadyDrawPage(machine, scene_);

  InstallTickHandler(play_);
  holding_ = true;
  ResetMouse(scene_.mouse, g);
  machine.Randomize();
  ReadyBackdrop(scene_, g);
  StartPlayLoop(play_);
  return true;
}

void PlayRun::Finish() {
  // The tick routine works on play_, so it comes off before anything else is given back.
  RemoveTickHandler(play_);
  LeaveVgaMode(scene_.unit);
  ReleasePlayMemory(scene_.memory);
  holding_ = false;
  play_.machine.WriteLine("");
}

PlayEnd PlayRun::Run() {
  if (!Start()) return PlayEnd::kNoGraphics;
  std::optional<PlayEnd> end;
  while (!(end = Frame())) {
  }
  Finish();
  return *end;
}

PlayEnd RunPlayTest(Machine& machine, GameState& g, PlayObserver* observer) {
  PlayRun run(machine, g, observer);
  return run.Run();
}

}  // namespace qrk
