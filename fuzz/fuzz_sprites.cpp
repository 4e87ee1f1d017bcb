// The sprite loader on any archive, then what the play-test draws with the
// sheets it loaded: the backdrop, whole frames (in play and paused),
// the ball and item sprites at every size up to beyond the largest, and
// the large text at the page's edges. Nothing may read outside a sheet or
// write outside the 64000 bytes of the page.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "display/sprites.h"
#include "display/text.h"
#include "fixtures/fixture_room.h"
#include "fuzz/memory_file.h"
#include "pack/sprite_archive.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/play_scene.h"
#include "render/labels.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"

namespace {

// A room with blocks of several kinds, items and the ball in view.
std::unique_ptr<qrk::GameState> FixtureState() {
  qrk::test::FixtureRoom room;
  room.blocks = {{0, 0, 5},      {5, 5, 0, '9', true, 12}, {1, 4, 2, 'E', true, 31},
                 {4, 1, 3, 'D'}, {2, 3, 4, 'C', true, 7},  {3, 3, 3, 'A', true, 20}};
  const std::string text = room.Text();
  auto g = std::make_unique<qrk::GameState>();
  qrk::ReadRoomBytes(*g, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  g->pushMode = 1;
  return g;
}

// Only the first 64000 bytes of a page are the picture.
void PoisonBeyondThePicture(qrk::AlignedBlock& page) {
  ASAN_POISON_MEMORY_REGION(page.data() + qrk::kPageBytes, qrk::kMaxAlignedBlock - qrk::kPageBytes);
}

void Draw(qrk::Machine& machine, const qrk::GameState& start, qrk::PlayScene& scene) {
  auto g = std::make_unique<qrk::GameState>(start);
  qrk::ReadyFirstFrame(machine, *g, scene, 1);
  PoisonBeyondThePicture(scene.memory.drawPage);
  PoisonBeyondThePicture(scene.memory.backdropPage);
  qrk::ComposeScene(*g, scene);
  g->paused = 1;
  qrk::ComposeScene(*g, scene);

  // Every size index the choosers can be asked for, centred near the
  // corners and the middle of the page.
  qrk::DisplayUnit& unit = scene.unit;
  const qrk::SpriteBanks& banks = scene.memory.banks;
  const int16_t places[][2] = {{0, 0}, {319, 199}, {-10, 100}, {160, 93}, {330, -5}};
  for (int twice = 0; twice <= 80; ++twice) {
    g->ballScreenRadius = g->itemScreenRadius = static_cast<float>(twice) / 2.0f;
    for (const auto& p : places) {
      g->ballScreenX = g->itemScreenX = p[0];
      g->ballScreenY = g->itemScreenY = p[1];
      qrk::DrawBallSprite(unit, banks, *g);
      qrk::DrawItemSprite(unit, banks, *g, static_cast<uint8_t>(8 * (twice % 32)));
    }
  }
  std::string glyphs;
  for (int c = ' '; c <= 'Z'; ++c) glyphs += static_cast<char>(c);
  qrk::DrawSpriteText(unit, banks, -4, -3, glyphs, qrk::kTextColour);
  qrk::DrawSpriteText(unit, banks, 300, 190, glyphs, qrk::kTextColour);
  for (uint8_t n = 0; n < 26; ++n) {
    qrk::DrawPanelSprite(unit, banks, static_cast<int16_t>(12 * n), 180, n);
    qrk::DrawPanelSpriteTinted(unit, banks, 310, static_cast<int16_t>(8 * n), n, 16);
  }
  ASAN_UNPOISON_MEMORY_REGION(scene.memory.drawPage.data(), qrk::kMaxAlignedBlock);
  ASAN_UNPOISON_MEMORY_REGION(scene.memory.backdropPage.data(), qrk::kMaxAlignedBlock);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qrk::fuzz::MemoryFile file("sprites.csp");
  static qrk::HeadlessBackend backend{qrk::HeadlessOptions{}};
  static qrk::Machine machine{backend};
  static const std::unique_ptr<qrk::GameState> start = FixtureState();
  if (!file.Fill(data, size)) return 0;
  qrk::PlayScene scene;
  if (qrk::TryLoadSprites(scene.memory.banks, file.Path().c_str()).ok()) {
    Draw(machine, *start, scene);
  }
  return 0;
}
