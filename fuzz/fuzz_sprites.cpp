// The sprite loader on any archive, then what the play-test draws with the
// sheets it loaded: the backdrop, whole frames (paused and with the mouse),
// the ball and item sprites at every size up to beyond the largest, and
// the large text at the page's edges. Nothing may read outside a sheet or
// write outside the 64000 bytes of the page.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "display/backdrop.h"
#include "display/sprites.h"
#include "display/text.h"
#include "fuzz/memory_file.h"
#include "mouse/mouse.h"
#include "pack/sprite_archive.h"
#include "platform/headless/headless_backend.h"
#include "platform/machine.h"
#include "playtest/play_setup.h"
#include "render/compose_frame.h"
#include "render/labels.h"
#include "room/game_state.h"
#include "room/room_file_reader.h"
#include "tests/playtest/fixture_room.h"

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

struct Screen {
  qrk::HeadlessBackend backend{qrk::HeadlessOptions{}};
  qrk::Machine machine{backend};
  qrk::DisplayUnit unit{};
  qrk::MouseUnit mouse{};
  qrk::AlignedBlock drawPage;
  const std::unique_ptr<qrk::GameState> start = FixtureState();

  Screen() {
    qrk::StartDisplayUnit(unit, machine);
    qrk::StartMouseUnit(mouse, machine);
    qrk::AllocAligned(drawPage, qrk::kMaxAlignedBlock);
    // Only the first 64000 bytes of a page are the picture.
    ASAN_POISON_MEMORY_REGION(drawPage.data() + qrk::kPageBytes,
                              qrk::kMaxAlignedBlock - qrk::kPageBytes);
  }

  void Draw(const qrk::SpriteBanks& banks) {
    machine.SeedRandom(1);
    qrk::AlignedBlock backdrop;
    qrk::BuildBackdrop(unit, banks, backdrop, drawPage.data());
    ASAN_POISON_MEMORY_REGION(backdrop.data() + qrk::kPageBytes,
                              qrk::kMaxAlignedBlock - qrk::kPageBytes);
    auto g = std::make_unique<qrk::GameState>(*start);
    qrk::SetUpPlay(machine, *g, mouse);
    const qrk::FrameResources frame{unit, banks, mouse, backdrop, drawPage};
    qrk::ComposeFrame(*g, frame);
    g->paused = 1;
    qrk::ComposeFrame(*g, frame);

    // Every size index the choosers can be asked for, centred near the
    // corners and the middle of the page.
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
    ASAN_UNPOISON_MEMORY_REGION(backdrop.data(), qrk::kMaxAlignedBlock);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qrk::fuzz::MemoryFile file("sprites.csp");
  static Screen screen;
  if (!file.Fill(data, size)) return 0;
  qrk::SpriteBanks banks;
  if (qrk::TryLoadSprites(banks, file.Path().c_str()).ok()) screen.Draw(banks);
  qrk::FreeSpriteBanks(banks);
  return 0;
}
