#pragma once
// A room seen from the start table (no opening turns: the room straight
// ahead, its -z wall nearest), drawn into a guarded page with synthetic
// sprites of one colour each, so that what covers what can be read off the
// pixels.
#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "math3d/mat4.h"
#include "pack/sprite_offsets.h"
#include "render/ball_view.h"
#include "render/projection.h"
#include "render/room_view.h"
#include "room/game_state.h"
#include "room/room_geometry.h"
#include "sim/step_ball.h"
#include "tests/display/page_fixture.h"
#include "tests/display/sheets.h"

namespace qrk::test {

inline constexpr uint8_t kBallColour = 20;
inline constexpr uint8_t kArrowColour = 100;
inline constexpr uint8_t kSpriteColour = 248;  // items and glyphs: shown in the tint's group

// Fills every record a table names: record sizes follow from the spacing
// of the sorted offsets, heights from height(record number).
template <size_t N, typename Height>
void FillSheet(AlignedBlock& sheet, const std::array<uint16_t, N>& table, Height height,
               uint8_t colour) {
  std::vector<uint16_t> sorted(table.begin(), table.end());
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (size_t n = 0; n < N; ++n) {
    const auto at = std::upper_bound(sorted.begin(), sorted.end(), table[n]);
    const size_t end = at == sorted.end() ? sheet.size() : *at;
    const uint16_t h = height(n);
    const uint16_t w = static_cast<uint16_t>((end - table[n] - 4) / h);
    PutSolid(sheet, table[n], w, h, colour);
  }
}

inline SpriteBanks SyntheticBanks() {
  SpriteBanks banks = EmptyBanks();
  // Ball and item sprite n (table entry n - 1) is n pixels tall.
  FillSheet(
      banks.ballSheet, BallSpriteOffsets, [](size_t n) { return n + 1; }, kBallColour);
  FillSheet(
      banks.itemSheet, ItemSpriteOffsets, [](size_t n) { return n + 1; }, kSpriteColour);
  constexpr uint16_t kPanelHeights[26] = {12, 12, 16, 16, 16, 16, 19, 19, 19, 19, 19, 19, 21,
                                          19, 19, 19, 19, 19, 19, 19, 27, 23, 38, 15, 21, 21};
  FillSheet(
      banks.panelSheet, PanelSpriteOffsets, [&](size_t n) { return kPanelHeights[n]; },
      kArrowColour);
  FillSheet(
      banks.glyphSheet, GlyphSpriteOffsets, [](size_t) { return 18; }, kSpriteColour);
  return banks;
}

class RenderTest : public PageTest {
 protected:
  RenderTest() : banks(SyntheticBanks()) {
    g.roomCorners = StartRoomCorners;
    g.roomCentre = {0, 0, kStartRoomDistance};
    g.roomCentreNeg = {0, 0, -kStartRoomDistance};
    g.roomAxisX = {1, 0, 0};
    g.roomAxisY = {0, 1, 0};
    g.roomAxisZ = {0, 0, 1};
    g.stepRotation = Mat4Identity;
    BuildStepTransform(g);
    UpdateRoomView(g);
    g.cellGroups.fill(8 * 25);
    PlaceBall({-80, -80, 80}, 8);  // a corner cell, out of the way
  }

  // Puts the ball's centre at pos (room units) with its cell and sides set
  // as a step leaves them, and places it in the view.
  void PlaceBall(Vec3 pos, uint8_t radius) {
    g.ballPos = pos;
    g.ballRadius = radius;
    g.ballCell = {CellCoordinate(pos.x), CellCoordinate(pos.y), CellCoordinate(pos.z)};
    g.ballCellLow = {CellLow(g.ballCell.x), CellLow(g.ballCell.y), CellLow(g.ballCell.z)};
    g.ballCellHigh = {CellLow(g.ballCell.x + 1), CellLow(g.ballCell.y + 1),
                      CellLow(g.ballCell.z + 1)};
    g.ballInRoom = 1;
    UpdateBallView(g);
  }

  // The centre of a cell's projection.
  ScreenPoint CellCentreOnScreen(int x, int y, int z) const {
    return ProjectPoint({CellCentre(x), CellCentre(y), CellCentre(z) + kStartRoomDistance});
  }

  void SetBlock(int x, int y, int z, uint8_t code = 193) { g.cellCodes[CellIndex(x, y, z)] = code; }

  GameState g{};
  SpriteBanks banks;
};

}  // namespace qrk::test
