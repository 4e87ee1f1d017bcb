#pragma once
// The play-test's graphics stages of the -t command: sprites, graphics
// mode, pages, timer tick, mouse, backdrop, play loop, and everything given
// back in reverse order, ending with the closing empty line.
#include <optional>
#include <string>

#include "playtest/play_loop.h"
#include "playtest/play_observer.h"
#include "playtest/play_scene.h"
#include "playtest/play_test.h"

namespace qrk {

class Machine;
struct GameState;

// The same play-test taken a page at a time, so that it can be stopped
// between pages, looked at, copied and taken up again.
class PlayRun {
 public:
  // observer, if given, follows the play-test as it runs; the sprites come
  // from spriteArchive.
  PlayRun(Machine& machine, GameState& g, PlayObserver* observer = nullptr,
          std::string spriteArchive = "sprites.csp");
  PlayRun(const PlayRun&) = delete;
  PlayRun& operator=(const PlayRun&) = delete;
  // Gives back what a run that has not finished still holds.
  ~PlayRun();

  // The stages up to the play loop and the loop's set-up. False when there
  // are no graphics: the play-test has then ended, with its message.
  bool Start();
  // The next page (see PlayFrame); what ended the play-test, once it has.
  std::optional<PlayEnd> Frame() { return PlayFrame(play_); }
  // The stages after the play loop.
  void Finish();
  // Start, every frame, Finish: what ended the play-test.
  PlayEnd Run();

  PlayTest& Play() { return play_; }
  const PlayTest& Play() const { return play_; }

 private:
  PlayScene scene_;
  PlayTest play_;
  bool holding_ = false;  // started and not finished
  std::string spriteArchive_;
};

// What ended the play-test; observer, if given, follows it as it runs.
PlayEnd RunPlayTest(Machine& machine, GameState& g, PlayObserver* observer = nullptr);

}  // namespace qrk
