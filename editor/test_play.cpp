/*
 * Plays a room, given as text, to its end on the editor's own device and then returns to the
 * editor. The text is read into a new GameState, which a second Machine plays through a wrapper
 * around the editor's backend. The editor's Machine is used here only to reach that backend, and
 * the played state is dropped on return.
 */
#include "editor/test_play.h"

#include <memory>

#include "platform/backend.h"
#include "platform/machine.h"
#include "playtest/run_play_test.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace qrk {

namespace {

// The editor's backend as a play-test's own: the time counted from the
// play's start, the window kept open when the play gives graphics up, and
// the play's closing console line not printed.
class PlayOverEditor : public Backend {
 public:
  // If the outer clock stands at 5,000,000 here, a later outer reading of 5,250,000 is given to
  // the play as 250,000.
  explicit PlayOverEditor(Backend& outer) : outer_(outer), start_(outer.Microseconds()) {}

  void ConsoleLine(std::string_view) override {}
  void ErrorLine(std::string_view line) override { outer_.ErrorLine(line); }
  int64_t Microseconds() override { return outer_.Microseconds() - start_; }
  int32_t TimeOfDay() override { return outer_.TimeOfDay(); }
  uint64_t RandomSeed() override { return outer_.RandomSeed(); }
  int64_t FreeHeapMemory() override { return outer_.FreeHeapMemory(); }
  void SetCaption(std::string_view caption) override { outer_.SetCaption(caption); }
  // Reports success for either argument without passing the request on.
  bool SetGraphics(bool) override { return true; }
  void PageShown(const VideoAdapter& video) override { outer_.PageShown(video); }
  void PumpEvents(KeyboardBuffer& keyboard, MouseDriver& mouse) override {
    outer_.PumpEvents(keyboard, mouse);
  }
  void PointerMoved(int driverX, int driverY) override { outer_.PointerMoved(driverX, driverY); }
  void PlayStarted() override { outer_.PlayStarted(); }
  void SetSpeakerUsed(bool used) override { outer_.SetSpeakerUsed(used); }
  void Tone(uint32_t hz) override { outer_.Tone(hz); }
  void Wait(uint32_t milliseconds) override { outer_.Wait(milliseconds); }
  void Idle() override { outer_.Idle(); }
  bool FrameLimitReached() override { return outer_.FrameLimitReached(); }
  bool InputToCome() override { return outer_.InputToCome(); }
  bool PicturesToCome() override { return outer_.PicturesToCome(); }

 private:
  // Not owned: the outer backend must outlive this object.
  Backend& outer_;
  int64_t start_;
};

}  // namespace

bool TestPlay(Machine& editorMachine, const std::string& text, const TestPlayOptions& options,
              std::string& why) {
  auto g = std::make_unique<GameState>();
  if (!ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
    why = "the room does not read";
    return false;
  }
  // Set after the read, so the options override whatever it left in these fields.
  g->pushMode = options.multiplePushes ? 2 : 1;
  g->soundOn = options.silent ? 0 : 1;
  // Declared before the machine, so it is destroyed after it.
  PlayOverEditor backend(editorMachine.GetBackend());
  auto machine = std::make_unique<Machine>(backend);
  RunPlayTest(*machine, *g);
  // True means the room was read and played, not that it was solved.
  return true;
}

}  // namespace qrk
