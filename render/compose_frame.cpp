#include "render/compose_frame.h"

#include <algorithm>

#include "display/text.h"
#include "platform/video_adapter.h"
#include "render/labels.h"
#include "render/panel.h"
#include "render/scene.h"

namespace qrk {

namespace {

constexpr int16_t kClockRight = 309;
constexpr int16_t kClockRow = 15;
constexpr int16_t kPausedRow = 80;

}  // namespace

void ComposeFrame(GameState& g, const FrameResources& frame) {
  DisplayUnit& unit = frame.unit;
  SetDrawTarget(unit, frame.drawPage.data());
  std::copy_n(frame.backdropPage.data(), kPageBytes, frame.drawPage.data());
  DrawScene(unit, frame.banks, g);
  DrawPanel(unit, frame.banks, g);
  DrawPanelLabels(unit);
  DrawRoomName(unit, g);
  DrawClock(unit, frame.banks, kClockRight, kClockRow, kTextColour, g.elapsedTime);
  if (g.paused == 1) {
    DrawSpriteTextCentred(unit, frame.banks, kPausedRow, "PAUSED", kTextColour);
  } else if (g.mousePresent == 1) {
    DrawMouseCursor(frame.mouse, unit.drawTarget);
  }
}

}  // namespace qrk
