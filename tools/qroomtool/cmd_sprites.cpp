// qroomtool sprites OUT.png: a contact sheet of the sprite archive in the
// current directory, for reviewing the art. One page per sheet, each drawn
// with the game's own blitters and fonts: every sprite on black (as it is
// seen in play) with its number under it. The four pages sit two by two
// and are enlarged three times, rows 3.6 times, as a 4:3 screen shows them.
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "display/palette.h"
#include "display/sprites.h"
#include "display/text.h"
#include "pack/sprite_archive.h"
#include "platform/file_in_place.h"
#include "platform/machine.h"
#include "platform/png/page_png.h"
#include "session/installed_data.h"
#include "tools/qroomtool/command_help.h"

namespace qrk {
namespace {

constexpr uint8_t kPaper = 241;   // between the sprites
constexpr uint8_t kGutter = 243;  // between the pages
constexpr uint8_t kSpace = 0;     // behind each sprite
constexpr uint8_t kLabel = 251;
constexpr uint8_t kHeading = 255;
constexpr int kLabelHeight = 11;
constexpr int kGap = 4;

using Page = std::vector<uint8_t>;
struct Spot {
  int x, y;
};

// Boxes placed left to right in rows, each with a label centred under it.
// The blitters do not clip, so a box that cannot lie wholly on the page is
// refused and counted: a damaged archive's huge record must not be drawn.
class Flow {
 public:
  Flow(DisplayUnit& unit, int top, int& leftOut) : unit_(unit), y_(top), leftOut_(leftOut) {}

  void Heading(std::string_view text) {
    NewRow();
    if (y_ + kLabelHeight > kScreenHeight) return;
    DrawText8x11(unit_, kGap, static_cast<int16_t>(y_ - 3), text, kHeading);
    y_ += kLabelHeight - 2;
  }

  // The top-left corner of the next box of w x h, cleared to black.
  std::optional<Spot> Box(int w, int h, std::string_view label) {
    const int labelWidth = 8 * static_cast<int>(label.size()) - 2;
    const int cell = std::max(w, labelWidth);
    if (x_ + cell > kScreenWidth - kGap) NewRow();
    if (x_ + cell > kScreenWidth - kGap || y_ + h + kLabelHeight > kScreenHeight) {
      ++leftOut_;
      return std::nullopt;
    }
    const int bx = x_ + (cell - w) / 2;
    for (int r = 0; r < h; ++r) {
      std::fill_n(unit_.drawTarget + (y_ + r) * kScreenWidth + bx, w, kSpace);
    }
    const int lx = x_ + (cell - labelWidth) / 2;
    DrawText8x11(unit_, static_cast<int16_t>(lx), static_cast<int16_t>(y_ + h - 2), label, kLabel);
    x_ += cell + kGap + 1;
    rowHeight_ = std::max(rowHeight_, h + kLabelHeight - 1);
    return Spot{bx, y_};
  }

  void NewRow() {
    if (x_ > kGap) y_ += rowHeight_ + 2;
    x_ = kGap;
    rowHeight_ = 0;
  }

  int Bottom() const { return y_ + rowHeight_; }

 private:
  DisplayUnit& unit_;
  int x_ = kGap;
  int y_;
  int rowHeight_ = 0;
  int& leftOut_;
};

void Blit(DisplayUnit& unit, Spot at, const SpriteRecord& s, uint8_t tint = 0) {
  BlitSpriteTinted(unit, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y), s.pixels, s.width,
                   s.height, tint);
}

void SpriteBox(Flow& flow, DisplayUnit& unit, const SpriteRecord& s, std::string_view label,
               uint8_t tint = 0) {
  if (const auto at = flow.Box(s.width, s.height, label)) Blit(unit, *at, s, tint);
}

SpriteRecord PanelRecord(const SpriteBanks& banks, int n) {
  return ReadSpriteRecord(banks.panelSheet, PanelSpriteOffsets[n]);
}

SpriteRecord GlyphRecord(const SpriteBanks& banks, uint8_t ch) {
  return ReadSpriteRecord(banks.glyphSheet, GlyphSpriteOffsets[ch]);
}

void DrawBallPage(DisplayUnit& unit, const SpriteBanks& banks, int& leftOut) {
  Flow flow(unit, 4, leftOut);
  flow.Heading("BALL 1-32");
  for (int n = 1; n <= 32; ++n) {
    SpriteBox(flow, unit, ReadSpriteRecord(banks.ballSheet, BallSpriteOffsets[n - 1]),
              std::to_string(n));
  }
  flow.Heading("ITEMS 1-16, AS STORED");
  for (int n = 1; n <= 16; ++n) {
    SpriteBox(flow, unit, ReadSpriteRecord(banks.itemSheet, ItemSpriteOffsets[n - 1]),
              std::to_string(n));
  }
}

void DrawItemPage(DisplayUnit& unit, const SpriteBanks& banks, int& leftOut) {
  Flow flow(unit, 4, leftOut);
  // What a room shows: the item in every colour group a room can give it.
  for (const int size : {9, 13}) {
    flow.Heading("ITEM " + std::to_string(size) + " IN GROUPS 4-31");
    const SpriteRecord s = ReadSpriteRecord(banks.itemSheet, ItemSpriteOffsets[size - 1]);
    for (int group = 4; group <= 31; ++group) {
      SpriteBox(flow, unit, s, std::to_string(group), static_cast<uint8_t>(8 * group - 248));
    }
  }
  flow.Heading("ARROWS 0-5: PLAIN, +16, +32");
  for (int n = 0; n <= 5; ++n) {
    // The three looks of an arrow side by side: idle, under the mouse, turning.
    const SpriteRecord s = PanelRecord(banks, n);
    auto at = flow.Box(3 * s.width + 4, s.height, std::to_string(n));
    if (!at) continue;
    for (const uint8_t tint : {0, 16, 32}) {
      Blit(unit, *at, s, tint);
      at->x += s.width + 2;
    }
  }
}

void DrawPanelPage(DisplayUnit& unit, const SpriteBanks& banks, int& leftOut) {
  Flow flow(unit, 4, leftOut);
  flow.Heading("FIGURE 6-19");
  for (int n = 6; n <= 19; ++n) SpriteBox(flow, unit, PanelRecord(banks, n), std::to_string(n));
  flow.Heading("EMBLEM 20, DECORATIONS 21-23, SPARES");
  for (int n = 20; n <= 25; ++n) SpriteBox(flow, unit, PanelRecord(banks, n), std::to_string(n));
}

// Sprite text at (x, y) in colour, when every glyph of it stays on the page.
int SampleText(DisplayUnit& unit, const SpriteBanks& banks, int x, int y, std::string_view s,
               uint8_t colour, int& leftOut) {
  int right = x;
  for (const char ch : s) {
    const SpriteRecord g = GlyphRecord(banks, static_cast<uint8_t>(ch));
    if (ch != ' ' && y + g.height > kScreenHeight) right = kScreenWidth + 1;
    right += (ch == ' ' ? 8 : g.width) + 3;
  }
  if (right - 3 > kScreenWidth) {
    ++leftOut;
    return x;
  }
  DrawSpriteText(unit, banks, static_cast<int16_t>(x), static_cast<int16_t>(y), s, colour);
  return right;
}

void DrawGlyphPage(DisplayUnit& unit, const SpriteBanks& banks, int& leftOut) {
  Flow flow(unit, 4, leftOut);
  flow.Heading("GLYPHS");
  for (int ch = '!'; ch <= 'Z'; ++ch) {
    // Characters without a glyph of their own share the one at offset 0.
    if (GlyphSpriteOffsets[ch] == 0) continue;
    SpriteBox(flow, unit, GlyphRecord(banks, static_cast<uint8_t>(ch)),
              std::string(1, static_cast<char>(ch)));
  }
  SpriteBox(flow, unit, GlyphRecord(banks, '#'), "other");
  flow.Heading("AS DRAWN IN PLAY, AND TINTED");
  int y = flow.Bottom() + 2;
  SampleText(unit, banks, kGap, y, "PAUSED", 248, leftOut);
  SampleText(unit, banks, 200, y, "1:15:23", 248, leftOut);
  y += 21;
  // Each letter in another colour group, as a tint makes it.
  constexpr std::string_view kWord = "COLOURS";
  constexpr uint8_t kTints[] = {104, 200, 224, 64, 168, 40, 96};
  int x = kGap;
  for (size_t i = 0; i < kWord.size(); ++i) {
    x = SampleText(unit, banks, x, y, kWord.substr(i, 1), kTints[i], leftOut);
  }
  y += 21;
  SampleText(unit, banks, kGap, y, "0123456789", 176, leftOut);
}

// The pages two by two, then enlarged: three times across and 3.6 times
// down, each picture row to the nearest enlarged rows.
std::vector<uint8_t> Assemble(const std::vector<Page>& pages, int& width, int& height) {
  constexpr int kCols = 2;
  const int rows = static_cast<int>(pages.size() + kCols - 1) / kCols;
  const int baseW = kCols * kScreenWidth + (kCols + 1) * kGap;
  const int baseH = rows * kScreenHeight + (rows + 1) * kGap;
  std::vector<uint8_t> base(static_cast<size_t>(baseW) * baseH, kGutter);
  for (size_t i = 0; i < pages.size(); ++i) {
    const int px = kGap + static_cast<int>(i % kCols) * (kScreenWidth + kGap);
    const int py = kGap + static_cast<int>(i / kCols) * (kScreenHeight + kGap);
    for (int r = 0; r < kScreenHeight; ++r) {
      std::copy_n(pages[i].begin() + r * kScreenWidth, kScreenWidth,
                  base.begin() + (py + r) * baseW + px);
    }
  }
  width = baseW * 3;
  height = baseH * 18 / 5;
  std::vector<uint8_t> out(static_cast<size_t>(width) * height);
  for (int r = 0; r < height; ++r) {
    const uint8_t* src = base.data() + static_cast<size_t>(r * 5 / 18) * baseW;
    for (int c = 0; c < width; ++c) out[static_cast<size_t>(r) * width + c] = src[c / 3];
  }
  return out;
}

}  // namespace

constexpr OptionHelp kSpritesOptions[] = {kVerboseOption};

constexpr CommandHelp kSpritesHelp = {
    "sprites", "OUT.png", "contact sheet of sprites.csp",
    "Draws a contact sheet of sprites.csp as a picture, for reviewing the art: every sprite on "
    "black, as play shows it, with its number under it; each item in every colour group a room "
    "can give it; the glyphs of both fonts.",
    kSpritesOptions};

int ToolSprites(Machine& machine, ToolArgs args) {
  std::vector<std::string_view> words;  // the words that are no option
  std::copy_if(args.begin(), args.end(), std::back_inserter(words),
               [](std::string_view a) { return a != "--verbose"; });
  const bool verbose = words.size() < args.size();
  if (words.size() != 1) {
    machine.WriteErrorLine(UsageText(kSpritesHelp));
    return 2;
  }
  const std::string out(words[0]);
  const std::string sprites = SpriteArchiveFor(machine, "sprites", verbose);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(sprites, ec)) {
    machine.WriteErrorLine("qroomtool sprites: there is no sprites.csp in the current directory");
    return 1;
  }
  SpriteBanks banks;
  if (const IoStatus s = TryLoadSprites(banks, sprites.c_str()); !s.ok()) {
    machine.WriteErrorLine("qroomtool sprites: " + sprites + " cannot be read: " + s.detail);
    return 1;
  }

  DisplayUnit unit{};
  StartDisplayUnit(unit, machine);
  std::vector<Page> pages;
  int leftOut = 0;
  for (auto draw : {DrawBallPage, DrawItemPage, DrawPanelPage, DrawGlyphPage}) {
    Page& page = pages.emplace_back(kPageBytes, kPaper);
    SetDrawTarget(unit, page.data());
    draw(unit, banks, leftOut);
  }
  FreeSpriteBanks(banks);

  int width = 0, height = 0;
  const std::vector<uint8_t> sheet = Assemble(pages, width, height);
  std::string error;
  if (!WriteIndexedPng(out, sheet.data(), width, height, GamePalette, error)) {
    machine.WriteErrorLine("qroomtool sprites: " + error);
    return WriteFailureStatus(out);
  }
  if (leftOut > 0) {
    machine.WriteLine("qroomtool sprites: " + std::to_string(leftOut) +
                      " sprites or samples too large for their page were left out");
  }
  return 0;
}

}  // namespace qrk
