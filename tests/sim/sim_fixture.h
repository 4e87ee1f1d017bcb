#pragma once
// A small room for the simulation tests: empty cells, closed walls, the
// ball at rest in the middle of cell (2, 2, 2), play-start values in place,
// and a machine whose speaker and clock are recorded.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "room/game_state.h"
#include "room/room_geometry.h"
#include "sim/cell_codes.h"
#include "tests/support/recording_backend.h"

namespace qrk::test {

class SimTest : public ::testing::Test {
 protected:
  SimTest() {
    g.ballRadius = 8;
    g.bounceFactor = 1.0f;
    g.pushStrength = 20.0f;
    g.pushMode = 1;
    g.soundOn = 1;
    g.ballInRoom = 1;
    g.moverCode = 205;
    g.figureFrame = 6;
    g.roomCentre = Vec3{0, 0, 460};
    g.roomCentreNeg = Vec3{0, 0, -460};
    PlaceBall(2, 2, 2);
  }

  void PlaceBall(int x, int y, int z) {
    g.ballPos = Vec3{CellCentre(x), CellCentre(y), CellCentre(z)};
  }

  // Puts a cell code (and group g·8) and keeps blocksLeft equal to the
  // number of blocks.
  void Put(int x, int y, int z, uint8_t code, int group = 4) {
    CodeAt(g, x, y, z) = code;
    GroupAt(g, x, y, z) = static_cast<uint8_t>(group * 8);
    g.blocksLeft = static_cast<uint16_t>(CountBlocks(g.cellCodes));
  }

  uint8_t Code(int x, int y, int z) { return CodeAt(g, x, y, z); }

  // The tones played so far, as (hz, microseconds the tone lasted); the
  // closing silence is left out.
  std::vector<std::pair<uint32_t, int64_t>> Tones() const {
    std::vector<std::pair<uint32_t, int64_t>> out;
    for (size_t i = 0; i + 1 < backend.tones.size(); ++i) {
      if (backend.tones[i].hz != 0) {
        out.emplace_back(backend.tones[i].hz,
                         backend.tones[i + 1].atMicros - backend.tones[i].atMicros);
      }
    }
    return out;
  }

  RecordingBackend backend;
  Machine machine{backend};
  GameState g{};
};

}  // namespace qrk::test
