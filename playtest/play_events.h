#pragma once
// The events of a play-test for its observer, found by comparing the state
// with the one last reported: after each key, each step and each tick. A
// tick that runs inside a step (while a cue sounds) reports what the step
// had changed so far, so every change is told once, in order.
#include <array>
#include <cstdint>

#include "playtest/play_observer.h"
#include "room/game_state.h"
#include "sim/item_effects.h"

namespace qrk {

class PlayEvents {
 public:
  void Listen(PlayObserver* observer) { observer_ = observer; }
  bool Listening() const { return observer_ != nullptr; }

  // From the state the play loop's set-up leaves on, changes are told.
  void Start(const GameState& g);
  // Tells what changed since the last report.
  void Report(const GameState& g) {
    if (observer_ && started_) ReportChanges(g);
  }
  // Goes on from where a copy taken earlier stood, telling this observer.
  void ResumeFrom(const PlayEvents& saved) {
    started_ = saved.started_;
    last_ = saved.last_;
  }
  // The run has gone back to a snapshot taken after framesShown pages.
  void Rewound(int64_t framesShown) {
    if (observer_) observer_->Rewound(framesShown);
  }
  // Tells the changes so far, then one event as it stands.
  void Tell(const GameState& g, const PlayEvent& event) {
    if (observer_) TellEvent(g, event);
  }

 private:
  // What the reported events are found in.
  struct Marks {
    CellGrid codes{};
    uint8_t pushSet = 0;
    std::array<int32_t, kItemGroupCount> timers{};  // by ItemEffects()
    bool beyond = false;
  };
  static Marks MarksOf(const GameState& g);
  void ReportChanges(const GameState& g);
  void TellEvent(const GameState& g, const PlayEvent& event);
  void Changes(const GameState& g, const Marks& now);
  void Send(const GameState& g, const PlayEvent& event) { observer_->OnEvent(g, event); }

  PlayObserver* observer_ = nullptr;
  bool started_ = false;
  Marks last_;
};

}  // namespace qrk
