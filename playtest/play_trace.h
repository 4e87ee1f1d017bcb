#pragma once
// The trace of a play-test: one line per game event, stamped with its
// frame and the play clock, cells named by x, y, z from 0 to 5 as the room
// file counts them; at the end, the blocks left. A designer who cannot
// clear a room reads why.
#include <cstdint>
#include <string>
#include <vector>

#include "playtest/play_observer.h"

namespace qrk {

// How the trace names a cell and a block, for the other reports that name
// them as a designer reads the room file: "cell 2 0 5", "block B".
std::string CellText(CellCoord c);
std::string BlockText(uint8_t code);
// The pushes set, as "+x -y" ("none" for none).
std::string PushesText(uint8_t pushes);

class PlayTrace : public PlayObserver {
 public:
  void OnEvent(const GameState& g, const PlayEvent& event) override;
  // The lines of the frames after framesShown go: a run taken back and
  // played on has the trace of the branch it played.
  void Rewound(int64_t framesShown) override;
  const std::string& Text() const { return text_; }

 private:
  void Line(const GameState& g, long long frame, const std::string& what);

  std::string text_;
  long long framesShown_ = 0;
  std::vector<size_t> frameEnds_;  // the text's length as each frame was shown
};

}  // namespace qrk
