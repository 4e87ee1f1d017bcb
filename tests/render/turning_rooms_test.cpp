// Every built-in room and every room of rooms/ here, composed frame after
// frame while the view turns about all three axes, the ball roams in and
// out of the room, blocks break, the room zooms away and back, and the
// timers hide and show blocks, the ball and the walls; each page's digest
// is compared with the one stored in turning_rooms.digests.
//
// The stored digests were made once from the drawing code as it stood
// before any work on its speed; they are the guard that such work leaves
// every pixel as it was. Do not regenerate them to make a change pass. A
// change that is meant to alter the picture regenerates them with
//   QRK_UPDATE_GOLDEN=1 ctest -R TurningRooms
// and says so in its commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "math3d/mat4.h"
#include "mouse/mouse.h"
#include "pack/sprite_archive.h"
#include "platform/machine.h"
#include "playtest/play_scene.h"
#include "playtest/play_setup.h"
#include "render/ball_view.h"
#include "render/room_view.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "room/room_geometry.h"
#include "tests/support/recording_backend.h"

namespace qrk {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 48;
const fs::path kDigestFile = fs::path(QRK_SOURCE_DIR) / "tests/render/turning_rooms.digests";

uint64_t PageDigest(const uint8_t* page) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (int i = 0; i < kPageBytes; ++i) h = (h ^ page[i]) * 1099511628211ull;
  return h;
}

// Puts the ball's centre at pos with the cell and cell sides a step leaves.
void PlaceBall(GameState& g, Vec3 pos, uint8_t radius) {
  g.ballPos = pos;
  g.ballRadius = radius;
  auto cell = [](float p) {
    return static_cast<int16_t>(std::floor((p + kRoomHalfSize) / kCellSize));
  };
  g.ballCell = {cell(pos.x), cell(pos.y), cell(pos.z)};
  g.ballCellLow = {CellLow(g.ballCell.x), CellLow(g.ballCell.y), CellLow(g.ballCell.z)};
  g.ballCellHigh = {CellLow(g.ballCell.x + 1), CellLow(g.ballCell.y + 1),
                    CellLow(g.ballCell.z + 1)};
}

// Frame s of the sequence: its turn, ball, broken block, zoom, timers and
// panel state, each cycling with its own period so that they combine.
void StageFrame(GameState& g, MouseUnit& mouse, int s) {
  static constexpr float kTurns[8] = {0.1f, -0.1f, 0.2f, 0.3f, -0.3f, 0.7f, -1.3f, 3.1415927f};
  static void (*const kRotations[3])(Mat4&, float) = {Mat4RotX, Mat4RotY, Mat4RotZ};
  if (s == 0 || s % 11 == 0) {
    g.stepRotation = Mat4Identity;
  } else {
    kRotations[s % 3](g.stepRotation, kTurns[s % 8]);
  }

  // Zoom away for ten frames, then back to where the room started.
  const float zoom = s >= 20 && s < 30 ? 21.0f : s >= 30 && s < 40 ? -21.0f : 0.0f;
  g.roomCentre.z += zoom;
  g.roomCentreNeg.z = -g.roomCentre.z;
  for (Vec3& corner : g.roomCorners) corner.z += zoom;

  // Mostly inside the room on cell centres and sides, every seventh frame
  // outside it, beyond one wall or another.
  Vec3 pos{((s * 5 + 3) % 13) * 16.0f - 96, ((s * 7 + 5) % 13) * 16.0f - 96,
           ((s * 3 + 8) % 13) * 16.0f - 96};
  if (s % 7 == 6) {
    float* axis[3] = {&pos.x, &pos.y, &pos.z};
    *axis[(s / 7) % 3] = (s / 7) % 2 ? 130.0f : -140.0f;
  }
  PlaceBall(g, pos, static_cast<uint8_t>(2 + (s * 5) % 15));
  g.ballOutOfView = 0;

  if (s > 0) g.cellCodes[(s * 47 + 13) % kCells] = 0;  // a block broken, an item taken

  g.tickCount = static_cast<uint16_t>(s * 7);
  g.hideBlocksTimer = s % 9 == 4;
  g.revealTimer = s % 4 == 1 ? 5 : 0;
  g.hideBallTimer = s % 13 == 7;
  g.openWallsTimer = s % 10 == 3;
  g.closedWallsTimer = s % 6 == 2;
  g.pushSet = static_cast<uint8_t>((s * 11) & 63);
  g.hoverArrow = static_cast<uint8_t>(s % 7);
  g.keyArrow = static_cast<uint8_t>((s / 2) % 7);
  g.activeArrow = static_cast<uint8_t>((s / 3) % 7);
  g.figureFrame = static_cast<uint8_t>(6 + s % 14);
  g.elapsedTime = s * 12345;
  g.paused = s % 12 == 5;
  g.mousePresent = s % 2;
  SetMousePosition(mouse, static_cast<int16_t>((s * 37) % 320),
                   static_cast<int16_t>((s * 23) % 200));
}

// The digests of one room's frames, drawn with the sprites kept beside
// the golden frames, over the stars of seed 1, with a mouse.
std::vector<uint64_t> ComposeTurningRoom(const fs::path& room) {
  test::RecordingBackend backend;
  Machine machine(backend);
  machine.Mouse().SetInstalled(true);
  PlayScene scene;
  const std::string sprites = std::string(QRK_SOURCE_DIR) + "/tests/render/sprites.csp";
  EXPECT_TRUE(TryLoadSprites(scene.memory.banks, sprites.c_str()).ok());
  auto g = std::make_unique<GameState>();
  EXPECT_TRUE(ReadRoomFile(*g, room.string())) << room;

  StartDisplayUnit(scene.unit, machine);
  ReadyDrawPage(machine, scene);
  ResetMouse(scene.mouse, *g);
  machine.SeedRandom(1);
  ReadyBackdrop(scene, *g);
  SetUpPlay(machine, *g, scene.mouse);

  std::vector<uint64_t> digests;
  for (int s = 0; s < kFrames; ++s) {
    StageFrame(*g, scene.mouse, s);
    BuildStepTransform(*g);
    UpdateRoomView(*g);
    UpdateBallView(*g);
    ComposeScene(*g, scene);
    digests.push_back(PageDigest(scene.memory.drawPage.data()));
  }
  return digests;
}

std::vector<fs::path> Rooms() {
  std::vector<fs::path> rooms;
  for (const fs::path& dir :
       {fs::path(QRK_SOURCE_DIR) / "rooms", fs::path(QRK_SOURCE_DIR) / "tests/render/rooms"}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      const fs::path& p = e.path();
      if (p.extension() == ".txt" && p.filename() != "CMakeLists.txt") rooms.push_back(p);
    }
  }
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

using RoomDigests = std::map<std::string, std::vector<uint64_t>>;

// One line a room: its file name, then one digest a frame in hexadecimal.
RoomDigests ReadDigests() {
  RoomDigests stored;
  std::ifstream in(kDigestFile);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    uint64_t d;
    while (words >> std::hex >> d) stored[name].push_back(d);
  }
  return stored;
}

void WriteDigests(const RoomDigests& rooms) {
  std::ofstream out(kDigestFile);
  out << std::hex << std::setfill('0');
  for (const auto& [name, digests] : rooms) {
    out << name;
    for (const uint64_t d : digests) out << ' ' << std::setw(16) << d;
    out << '\n';
  }
}

TEST(TurningRooms, EveryFrameAsStored) {
  const std::vector<fs::path> rooms = Rooms();
  ASSERT_GE(rooms.size(), 33u);
  RoomDigests now;
  for (const fs::path& room : rooms) now[room.filename().string()] = ComposeTurningRoom(room);
  if (std::getenv("QRK_UPDATE_GOLDEN")) {
    WriteDigests(now);
    GTEST_SKIP() << "regenerated " << kDigestFile;
  }

  const RoomDigests stored = ReadDigests();
  for (const auto& [name, digests] : now) {
    const auto it = stored.find(name);
    if (it == stored.end()) {
      ADD_FAILURE() << name << " has no stored digests in " << kDigestFile;
      continue;
    }
    const auto [got, want] =
        std::mismatch(digests.begin(), digests.end(), it->second.begin(), it->second.end());
    if (got != digests.end() || want != it->second.end()) {
      ADD_FAILURE() << name << ": frame " << got - digests.begin()
                    << " differs from the stored one";
    }
  }
}

}  // namespace
}  // namespace qrk
