/*
 * Translates between SDL's input and the emulated PC, keeping no state between calls. Key presses
 * are looked up in tables of BIOS codes, and a press that finds none there yields nothing, because
 * printable characters come separately through CharactersFromText. The pointer functions both
 * start from FitPicture, so they agree on where the picture lies in the window.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>

#include "platform/video_adapter.h"

namespace qrk::sdl {

namespace {

struct KeyEntry {
  SDL_Keycode key;
  BiosKey bios;
};

// Keys of the main block and the cursor block, with the codes the BIOS
// buffers for them.
constexpr KeyEntry kKeys[] = {
    {SDLK_ESCAPE, kEscKey},
    {SDLK_RETURN, kEnterKey},
    {SDLK_KP_ENTER, kEnterKey},
    {SDLK_BACKSPACE, kBackspaceKey},
    {SDLK_TAB, kTabKey},
    {SDLK_UP, SpecialKey(ScanCode::kUp)},
    {SDLK_DOWN, SpecialKey(ScanCode::kDown)},
    {SDLK_LEFT, SpecialKey(ScanCode::kLeft)},
    {SDLK_RIGHT, SpecialKey(ScanCode::kRight)},
    {SDLK_HOME, SpecialKey(ScanCode::kHome)},
    {SDLK_END, SpecialKey(ScanCode::kEnd)},
    {SDLK_PAGEUP, SpecialKey(ScanCode::kPgUp)},
    {SDLK_PAGEDOWN, SpecialKey(ScanCode::kPgDn)},
    {SDLK_INSERT, SpecialKey(ScanCode::kIns)},
    {SDLK_DELETE, SpecialKey(ScanCode::kDel)},
    {SDLK_F1, SpecialKey(ScanCode::kF1)},
    {SDLK_F2, SpecialKey(ScanCode::kF2)},
    {SDLK_F3, SpecialKey(ScanCode::kF3)},
    {SDLK_F4, SpecialKey(ScanCode::kF4)},
    {SDLK_F5, SpecialKey(ScanCode::kF5)},
    {SDLK_F6, SpecialKey(ScanCode::kF6)},
    {SDLK_F7, SpecialKey(ScanCode::kF7)},
    {SDLK_F8, SpecialKey(ScanCode::kF8)},
    {SDLK_F9, SpecialKey(ScanCode::kF9)},
    {SDLK_F10, SpecialKey(ScanCode::kF10)},
};

// The number pad without Num Lock is a second cursor block; with Num Lock
// its digits arrive as text.
constexpr KeyEntry kPadKeys[] = {
    {SDLK_KP_8, SpecialKey(ScanCode::kUp)},   {SDLK_KP_2, SpecialKey(ScanCode::kDown)},
    {SDLK_KP_4, SpecialKey(ScanCode::kLeft)}, {SDLK_KP_6, SpecialKey(ScanCode::kRight)},
    {SDLK_KP_7, SpecialKey(ScanCode::kHome)}, {SDLK_KP_1, SpecialKey(ScanCode::kEnd)},
    {SDLK_KP_9, SpecialKey(ScanCode::kPgUp)}, {SDLK_KP_3, SpecialKey(ScanCode::kPgDn)},
    {SDLK_KP_0, SpecialKey(ScanCode::kIns)},  {SDLK_KP_PERIOD, SpecialKey(ScanCode::kDel)},
};

// A template over the table, because the two arrays differ in length.
std::optional<BiosKey> Find(const auto& table, SDL_Keycode key) {
  for (const KeyEntry& e : table) {
    if (e.key == key) return e.bios;
  }
  return std::nullopt;
}

}  // namespace

std::optional<BiosKey> KeyFromKeyDown(SDL_Keycode key, uint16_t modifiers) {
  // Must come before the table, which would deliver Alt+Enter as a plain Enter.
  if (IsFullScreenToggle(key, modifiers)) return std::nullopt;
  if (auto bios = Find(kKeys, key)) return bios;
  // Ctrl and a letter gives no text; with Alt too it is AltGr's character.
  if ((modifiers & KMOD_CTRL) && !(modifiers & KMOD_ALT) && key >= SDLK_a && key <= SDLK_z) {
    // SDL's key codes for letters are their lower-case ASCII values, so the cast gives the letter
    // itself.
    return CtrlKey(static_cast<char>(key));
  }
  // Without this test a pad digit under Num Lock would arrive twice, as a cursor key and as text.
  if (!(modifiers & KMOD_NUM)) return Find(kPadKeys, key);
  return std::nullopt;
}

std::string CharactersFromText(const char* utf8) {
  std::string chars;
  for (const char* p = utf8; *p; ++p) {
    // Every byte of a multi-byte UTF-8 character has its top bit set and fails this test, whether
    // char is signed or not: "aé" gives "a".
    if (*p >= ' ' && *p <= '~') chars += *p;
  }
  return chars;
}

bool IsFullScreenToggle(SDL_Keycode key, uint16_t modifiers) {
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT);
}

int DriverButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

Rect FitPicture(int width, int height) {
  if (width <= 0 || height <= 0) return {0, 0, 0, 0};
  int w = width;
  int h = static_cast<int>(int64_t{width} * 3 / 4);
  // The full width is tried first, then the full height. An area of 1000 x 600 would need 750
  // rows, so the picture becomes 800 x 600 at x 100.
  if (h > height) {
    h = height;
    w = static_cast<int>(int64_t{height} * 4 / 3);
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

Size DefaultWindowSize(int usableWidth, int usableHeight) {
  constexpr int kTitleBar = 48;
  // A usable area of 1920 x 1080 allows 6 across but 1032 / 240 = 4 down, giving 1280 x 960. The
  // scale is at least 1, even on a smaller desktop.
  const int scale = std::max(1, std::min(usableWidth / 320, (usableHeight - kTitleBar) / 240));
  return {320 * scale, 240 * scale};
}

Point WindowToScreen(int x, int y, int width, int height) {
  const Rect r = FitPicture(width, height);
  // An area without size would divide by zero below.
  if (r.w == 0 || r.h == 0) return {0, 0};
  // The screen pixel under the window pixel's centre.
  const int64_t sx = (std::max<int64_t>(0, x - r.x) * 2 + 1) * kScreenWidth / (2 * r.w);
  // Borders above and to the left are clamped before scaling, those below and to the right after
  // it. In a 640 x 480 window y 100 gives 201 * 200 / 960, row 41.
  const int64_t sy = (std::max<int64_t>(0, y - r.y) * 2 + 1) * kScreenHeight / (2 * r.h);
  return {static_cast<int>(std::min<int64_t>(sx, kScreenWidth - 1)),
          static_cast<int>(std::min<int64_t>(sy, kScreenHeight - 1))};
}

Point ScreenToWindow(int x, int y, int width, int height) {
  const Rect r = FitPicture(width, height);
  // Column 50 in a window 640 wide gives 101, which WindowToScreen takes back to 50.
  return {r.x + static_cast<int>((2 * int64_t{x} + 1) * r.w / (2 * kScreenWidth)),
          r.y + static_cast<int>((2 * int64_t{y} + 1) * r.h / (2 * kScreenHeight))};
}

}  // namespace qrk::sdl
