#pragma once
// The mouse driver interface and the software cursor.
#include <array>
#include <cstdint>

#include "platform/machine.h"
#include "room/game_state.h"

namespace qrk {

struct CursorRecord {
  int16_t hotX;
  int16_t hotY;
  std::array<uint8_t, 256> pixels;  // 16 rows of 16
};

extern const CursorRecord PointerCursor;
extern const CursorRecord LeftCursor;
extern const CursorRecord RightCursor;
extern const CursorRecord UpCursor;
extern const CursorRecord DownCursor;

// What the unit holds from one call to the next, which a snapshot of a
// play-test keeps.
struct MouseUnitState {
  uint8_t mouseButtons;
  int16_t mouseX;  // screen pixels
  int16_t mouseY;
  // Held by value, so the unit contains a whole 256-pixel picture rather than pointing at one.
  CursorRecord current;
};

// The unit and the machine whose driver it asks, which stays its own when
// a state is put in.
struct MouseUnit : MouseUnitState {
  Machine* machine;
};

void StartMouseUnit(MouseUnit& unit, Machine& machine);
// Sets g.mousePresent.
void ResetMouse(MouseUnit& unit, GameState& g);
void ReadMouseState(MouseUnit& unit);
void SetMousePosition(MouseUnit& unit, int16_t x, int16_t y);
void ReadMousePresses(MouseUnit& unit, int button, uint16_t& status, uint16_t& count, int16_t& x,
                      int16_t& y);
void ReadMouseReleases(MouseUnit& unit, int button, uint16_t& status, uint16_t& count, int16_t& x,
                       int16_t& y);
void SetMouseRows(MouseUnit& unit, int16_t first, int16_t last);
void ReadMouseMotion(MouseUnit& unit, int16_t& horizontal, int16_t& vertical);
void SetCursorShape(MouseUnit& unit, const CursorRecord& cursor);
void DrawMouseCursor(MouseUnit& unit, uint8_t* page);

}  // namespace qrk
