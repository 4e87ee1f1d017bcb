/*
 * Checks the translations from SDL's keys, text, buttons and window points to those of the PC,
 * calling them directly without a window. A keystroke has two ways in: key-downs give the special
 * keys, Enter, Esc and Ctrl letters, while text input gives the printable characters. The pointer
 * tests rely on the same 4:3 fit of the picture that the fitting test checks.
 */
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

namespace qrk::sdl {
namespace {

TEST(SdlKeys, SpecialKeysArriveAsTheBiosBuffersThem) {
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    BiosKey bios;
  };
  // A Ctrl letter carries its place in the alphabet as its character, S being the 19th and Z the
  // 26th, together with the scan code of the key itself.
  const Case cases[] = {
      {SDLK_ESCAPE, KMOD_NONE, {27, ScanCode::kEsc}},
      {SDLK_UP, KMOD_NONE, {0, ScanCode::kUp}},
      {SDLK_DOWN, KMOD_SHIFT, {0, ScanCode::kDown}},
      {SDLK_LEFT, KMOD_NUM, {0, ScanCode::kLeft}},  // the cursor block ignores Num Lock
      {SDLK_RIGHT, KMOD_NONE, {0, ScanCode::kRight}},
      {SDLK_HOME, KMOD_NONE, {0, ScanCode::kHome}},
      {SDLK_PAGEDOWN, KMOD_NONE, {0, ScanCode::kPgDn}},
      {SDLK_INSERT, KMOD_NONE, {0, ScanCode::kIns}},
      {SDLK_KP_8, KMOD_NONE, {0, ScanCode::kUp}},  // the number pad without Num Lock
      {SDLK_KP_2, KMOD_NONE, {0, ScanCode::kDown}},
      {SDLK_KP_4, KMOD_NONE, {0, ScanCode::kLeft}},
      {SDLK_KP_6, KMOD_NONE, {0, ScanCode::kRight}},
      {SDLK_KP_7, KMOD_NONE, {0, ScanCode::kHome}},
      {SDLK_KP_3, KMOD_NONE, {0, ScanCode::kPgDn}},
      {SDLK_KP_0, KMOD_NONE, {0, ScanCode::kIns}},
      {SDLK_RETURN, KMOD_NONE, {13, ScanCode::kEnter}},
      {SDLK_F10, KMOD_NONE, {0, ScanCode::kF10}},
      {SDLK_s, KMOD_LCTRL, {19, static_cast<ScanCode>(31)}},  // Ctrl+S
      {SDLK_z, KMOD_RCTRL, {26, static_cast<ScanCode>(44)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFromKeyDown(c.key, c.mod), c.bios) << SDL_GetKeyName(c.key);
  }
}

TEST(SdlKeys, CharactersComeAsTextNotAsKeyDowns) {
  // With Num Lock the pad's digits are text, like the main row's.
  for (SDL_Keycode key : {SDLK_1, SDLK_6, SDLK_p, SDLK_KP_8, SDLK_KP_2}) {
    // A value here would enter the character twice, since the same stroke also arrives as text.
    EXPECT_FALSE(KeyFromKeyDown(key, KMOD_NUM).has_value()) << SDL_GetKeyName(key);
  }
  EXPECT_FALSE(KeyFromKeyDown(SDLK_LSHIFT, KMOD_NONE).has_value());
  // AltGr arrives as Ctrl and Alt; its character comes as text.
  EXPECT_FALSE(KeyFromKeyDown(SDLK_q, KMOD_LCTRL | KMOD_RALT).has_value());
  EXPECT_EQ(CharactersFromText("1"), "1");
  EXPECT_EQ(CharactersFromText("P"), "P");
  EXPECT_EQ(CharactersFromText("p6 "), "p6 ");
  // Both UTF-8 bytes of the accented letter are dropped, and the x after them is kept.
  EXPECT_EQ(CharactersFromText("\xc3\xa9x"),
            "x");  // no BIOS code for a non-ASCII letter
}

TEST(SdlKeys, AltEnterTogglesTheFullScreenAndIsNoKey) {
  EXPECT_TRUE(IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(IsFullScreenToggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, KMOD_NONE));
  // Otherwise switching to the full screen would also enter an Enter in the program.
  EXPECT_FALSE(KeyFromKeyDown(SDLK_RETURN, KMOD_LALT).has_value());
}

// SDL counts left 1, middle 2, right 3, but the driver has left 0, right 1, middle 2, so
// subtracting one would swap middle and right. A button the driver lacks gives -1.
TEST(SdlMouse, ButtonsMapToTheDriversButtons) {
  EXPECT_EQ(DriverButton(SDL_BUTTON_LEFT), 0);
  EXPECT_EQ(DriverButton(SDL_BUTTON_RIGHT), 1);
  EXPECT_EQ(DriverButton(SDL_BUTTON_MIDDLE), 2);
  EXPECT_EQ(DriverButton(SDL_BUTTON_X1), -1);
}

TEST(SdlPicture, FitsAt4To3Centred) {
  EXPECT_EQ(FitPicture(1280, 960), (Rect{0, 0, 1280, 960}));
  // 1080 rows at 4:3 need 1440 columns, and the 480 left over are split into 240 on each side.
  EXPECT_EQ(FitPicture(1920, 1080), (Rect{240, 0, 1440, 1080}));  // pillar-boxed
  EXPECT_EQ(FitPicture(800, 1000), (Rect{0, 200, 800, 600}));     // letter-boxed
  EXPECT_EQ(FitPicture(0, 100), (Rect{0, 0, 0, 0}));
  // The default sizes here are whole multiples of 320x240: 1050 rows have room for four (960) but
  // not for five (1200).
  EXPECT_EQ(DefaultWindowSize(1920, 1050), (Size{1280, 960}));
  EXPECT_EQ(DefaultWindowSize(1280, 1024), (Size{1280, 960}));
  EXPECT_EQ(DefaultWindowSize(2560, 1410), (Size{1600, 1200}));
  EXPECT_EQ(DefaultWindowSize(300, 200), (Size{320, 240}));  // never below one to one
}

TEST(SdlMouse, WindowPointsMapToScreenPixels) {
  struct Case {
    int x, y, w, h;
    Point screen;
  };
  // In the 1920x1080 window the picture starts at x 240 and a screen row is 5.4 window pixels
  // tall, so y 500 falls in row 92 (500 / 5.4 = 92.6). Points outside the picture are held to its
  // nearest edge.
  const Case cases[] = {
      {0, 0, 1280, 960, {0, 0}},
      {1279, 959, 1280, 960, {319, 199}},
      {640, 480, 1280, 960, {160, 100}},
      {4, 4, 1280, 960, {1, 0}},  // a row is 4.8 window pixels tall
      {5, 5, 1280, 960, {1, 1}},
      {100, 500, 1920, 1080, {0, 92}},  // left of the picture: the edge column
      {1900, 1079, 1920, 1080, {319, 199}},
      {-20, 2000, 640, 480, {0, 199}},  // captured outside the window
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToScreen(c.x, c.y, c.w, c.h), c.screen) << c.x << "," << c.y;
  }
}

TEST(SdlMouse, ScreenPixelsMapBackToThemselves) {
  // Each window is larger than 320x200, as a smaller one would have too few points to give every
  // screen pixel its own. At 333x250 a column is barely wider than one window pixel, so a rounding
  // slip shows there first.
  for (auto [w, h] : {std::pair{1280, 960}, {1920, 1080}, {333, 250}}) {
    for (int x = 0; x < 320; x += 7) {
      for (int y = 0; y < 200; y += 3) {
        const Point p = ScreenToWindow(x, y, w, h);
        EXPECT_EQ(WindowToScreen(p.x, p.y, w, h), (Point{x, y})) << w << "x" << h;
      }
    }
  }
}

}  // namespace
}  // namespace qrk::sdl
