#pragma once
// The one record of all play-test state. It starts zero-filled
// (GameState g{}); the room reader fills the room fields and the play loop
// sets every field that has a start value before its first frame.
#include <array>
#include <cstdint>

#include "math3d/mat4.h"
#include "math3d/vec3.h"
#include "room/short_string.h"

namespace qrk {

inline constexpr int kCells = 216;

// Cell (x, y, z) at index z*36 + y*6 + x; wall w, row r, column c of
// wallMarks at w*36 + r*6 + c.
using CellGrid = std::array<uint8_t, kCells>;
constexpr int CellIndex(int x, int y, int z) { return z * 36 + y * 6 + x; }
constexpr int WallTileIndex(int wall, int row, int column) { return wall * 36 + row * 6 + column; }

struct CellCoord {
  int16_t x, y, z;
  bool operator==(const CellCoord&) const = default;
};
// The cell at index i, as CellIndex numbers them.
constexpr CellCoord CellAt(int i) {
  return {static_cast<int16_t>(i % 6), static_cast<int16_t>(i / 6 % 6),
          static_cast<int16_t>(i / 36)};
}

struct ScreenPoint {
  int16_t x, y;
  bool operator==(const ScreenPoint&) const = default;
};

inline constexpr int kLatticePoints = 343;  // 7 x 7 x 7, index 49*z + 7*y + x

struct GameState {
  // Room
  ShortString roomName;
  uint8_t nameColour;
  CellGrid cellCodes;
  CellGrid cellGroups;
  CellGrid wallMarks;
  uint16_t blocksLeft;
  float bounceFactor;
  float savedBounceFactor;
  float pushStrength;

  // Ball
  CellCoord ballCell;
  Vec3 ballPos;
  Vec3 ballVel;
  uint8_t ballRadius;
  uint8_t baseRadius;
  Vec3 ballCellLow;
  Vec3 ballCellHigh;
  uint8_t bounceFaces;
  uint8_t blockHitThisStep;
  uint8_t ballInRoom;
  uint8_t ballOutOfView;

  // Pushes
  uint8_t pushSet;
  uint8_t pushMode;

  // View
  std::array<Vec3, 8> roomCorners;
  std::array<ScreenPoint, 8> cornerScreen;
  std::array<Vec3, kLatticePoints> lattice;
  std::array<ScreenPoint, kLatticePoints> latticeScreen;
  std::array<Vec3, 6> faceNormals;
  std::array<uint8_t, 6> faceShade;
  Vec3 roomAxisX;
  Vec3 roomAxisY;
  Vec3 roomAxisZ;
  Vec3 roomCentre;
  Vec3 roomCentreNeg;
  Mat4 stepRotation;
  Mat4 stepTransform;
  Vec3 ballView;
  int16_t ballScreenX;
  int16_t ballScreenY;
  float ballScreenRadius;
  float pendingRotX;
  float pendingRotY;
  float pendingRotZ;

  // Time, control and panel
  int32_t elapsedTime;
  uint8_t paused;
  uint8_t mousePresent;
  uint8_t soundOn;
  uint8_t hoverArrow;
  uint8_t activeArrow;
  uint8_t keyArrow;

  // Animation
  uint16_t tickCount;
  uint8_t moverCode;
  uint16_t figureTick;
  uint8_t figureFrame;
  uint8_t figurePose;

  // Effect timers, in ticks; each runs while above 0.
  int32_t hideBlocksTimer;
  int32_t hideBallTimer;
  int32_t zoomTimer;
  int32_t spinXTimer;
  int32_t spinYTimer;
  int32_t spinZTimer;
  int32_t shrinkTimer;
  int32_t growTimer;
  int32_t openWallsTimer;
  int32_t closedWallsTimer;
  int32_t elasticTimer;
  int32_t stickyTimer;
  int32_t fastTimer;
  int32_t slowTimer;
  int32_t clockStopTimer;
  int32_t pierceTimer;
  int32_t reverseTimer;
  int32_t revealTimer;

  // Armed breaks
  uint8_t breakSameGroup;
  uint8_t breakConnected;
  uint8_t breakNeighbours;

  // Scene drawing
  CellCoord ballDrawCell;
  uint8_t ballInFront;
  std::array<uint8_t, kCells> visitedCells;

  // Item drawing work fields
  int16_t itemScreenX;
  int16_t itemScreenY;
  float itemScreenRadius;
};

}  // namespace qrk
