/*
 * Feeds made-up SDL events to the backend and looks at what a Machine on top of it reports. Events
 * wait in SDL's queue until a Machine call pumps them or TakeInput collects them, so the tests
 * push first and read afterwards. Sound and display are steered through environment variables that
 * name SDL's drivers, which also lets the tests provoke a missing audio device or display.
 */
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/play_script.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_input.h"

namespace qrk {
namespace {

// SDL's screenless driver, asked for by name, stands in for a display.
class SdlBackendOnDummyDisplay : public ::testing::Test {
 protected:
  // SDL looks at these variables when its video and audio parts start, so they must be set before
  // a test brings up its backend.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

  // SDL copies the event into its queue, so a local one will do. A result of 1 means it was
  // queued; 0 would mean that a filter dropped it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
  }
  static SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event starts zeroed and the last byte is held back, so the text stays terminated even
    // when it is cut short.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
  }
  static SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // Drains the key buffer into decimal numbers, each followed by a space. A special key takes two
  // reads and so shows as two numbers: Up becomes 0 72.
  static std::string Keys(Machine& m) {
    std::string keys;
    while (m.KeyPressed()) keys += std::to_string(m.ReadKey()) + " ";
    return keys;
  }
};

TEST_F(SdlBackendOnDummyDisplay, KeysAndTextArriveInTheBiosBuffer) {
  SdlBackend backend;
  Machine m(backend);
  m.SetVideoMode(kMode13h);
  ASSERT_EQ(m.GetVideoMode(), kMode13h);
  Push(Text("2p"));
  Push(Key(SDLK_UP));
  Push(Key(SDLK_KP_3));  // PgDn on the pad without Num Lock
  Push(Key(SDLK_ESCAPE));
  // 50 and 112 are the characters 2 and p, Up and PgDn come as 0 with scan codes 72 and 81, and
  // Esc is 27 alone.
  EXPECT_EQ(Keys(m), "50 112 0 72 0 81 27 ");
}

TEST_F(SdlBackendOnDummyDisplay, ClosingTheWindowActsAsEscAfterEveryFrame) {
  SdlBackend backend;
  Machine m(backend);
  m.SetVideoMode(kMode13h);
  m.Mouse().SetInstalled(true);
  m.MouseReset();
  Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
  EXPECT_EQ(m.Mouse().Buttons(), 0);  // not yet pumped
  // Asking for the time is enough to pump the queue, whereas looking at the mouse driver directly,
  // as above, is not.
  m.GetTime();
  EXPECT_EQ(m.Mouse().Buttons(), 1);
  Push(Text("1"));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // The Esc comes last, and the buttons come up so no wait for them hangs.
  EXPECT_EQ(Keys(m), "49 27 ");
  EXPECT_EQ(m.Mouse().Buttons(), 0);
  EXPECT_EQ(Keys(m), "");
  // The Esc from the close has been read by now; showing a page supplies another, so a program
  // that leaves one screen per Esc keeps getting them.
  m.PageShown();
  EXPECT_EQ(Keys(m), "27 ");
}

// For a driver that delivers the input itself: the events as they came,
// a move within one screen pixel taken once, and the close as a request.
TEST_F(SdlBackendOnDummyDisplay, InputIsTakenAsEventsForADriver) {
  SdlBackend backend;
  Machine m(backend);
  m.SetVideoMode(kMode13h);
  SDL_Window* window = SDL_GetWindowFromID(1);  // the first since SDL started
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  // Worked out from the window's real size, so the expected pixel (10, 20) does not depend on the
  // size the window opened with.
  const sdl::Point p = sdl::ScreenToWindow(10, 20, width, height);
  Push(Text("2"));
  Push(Key(SDLK_F5));
  Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, p.x, p.y));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = p.x;
  motion.motion.y = p.y;
  Push(motion);
  Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, p.x, p.y));
  std::vector<InputEvent> events;
  backend.TakeInput(events);
  // The middle press yields two events, a move to (10, 20) and then the press, so the position is
  // known before the button. The motion that follows ends on the same pixel and adds nothing.
  const std::vector<InputEvent> expected = {
      KeyEvent({'2', ScanCode::kNone}), KeyEvent(SpecialKey(ScanCode::kF5)), MouseEvent(10, 20),
      ButtonEvent(InputKind::kPress, 2), ButtonEvent(InputKind::kRelease, 2)};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(backend.CloseRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  events.clear();
  backend.TakeInput(events);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(backend.CloseRequested());
}

// A recording names every key a window delivers.
TEST_F(SdlBackendOnDummyDisplay, EveryKeyItDeliversHasANameInScripts) {
  SdlBackend backend;
  Machine m(backend);
  m.SetVideoMode(kMode13h);
  int keys = 0;
  for (int scan = 0; scan < SDL_NUM_SCANCODES; ++scan) {
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scan));
    // Num Lock is tried both ways because it decides whether a number pad key is a cursor key or a
    // character.
    for (uint16_t mod : {KMOD_NONE, KMOD_NUM}) {
      if (const auto bios = sdl::KeyFromKeyDown(key, mod)) {
        ++keys;
        EXPECT_FALSE(KeyName(*bios).empty()) << SDL_GetKeyName(key);
      }
    }
  }
  // Without this the test would also pass if no key were translated at all, since the loop would
  // then check nothing.
  EXPECT_GT(keys, 40);
  for (char c : sdl::CharactersFromText(" !09AZaz~")) {
    EXPECT_FALSE(KeyName({static_cast<uint8_t>(c), ScanCode::kNone}).empty()) << c;
  }
}

TEST_F(SdlBackendOnDummyDisplay, ThePointerGoesToTheScreenPixelUnderIt) {
  SdlBackend backend;
  Machine m(backend);
  m.SetVideoMode(kMode13h);
  m.Mouse().SetInstalled(true);
  m.MouseReset();
  // No motion events are pushed: the position carried by each button event moves the pointer. The
  // first lies far outside the window and is held to the last pixel, (319, 199).
  Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100000, 100000));
  Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0));
  uint16_t status = 0, count = 0;
  int16_t x = 0, y = 0;
  m.MousePressInfo(1, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 638);  // screen pixel 319: driver x 2 * 319
  EXPECT_EQ(y, 199);
  m.MouseReleaseInfo(1, status, count, x, y);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  int16_t mx = 0, my = 0;
  m.MouseMotion(mx, my);
  // Out to the corner and back to (0, 0): the net movement from the
  // reset's (320, 100), at 8 mickeys per 8 positions and 16 per 8 rows.
  EXPECT_EQ(mx, -320);
  EXPECT_EQ(my, -200);
}

TEST_F(SdlBackendOnDummyDisplay, TheSpeakerOpensAfterTheFirstFrameOrAtTheFirstTone) {
  for (const bool used : {true, false}) {
    SdlBackend backend;
    Machine m(backend);
    backend.SetSpeakerUsed(used);
    m.SetVideoMode(kMode13h);
    // In the second round this also shows that the first backend shut its audio down when it was
    // destroyed.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << used;
    m.PageShown();
    // A speaker declared as used opens with the first page shown; otherwise it waits for the tone
    // below.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, used);
    m.SpeakerOn(400);
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO)) << used;
    m.SpeakerOff();
  }
}

TEST_F(SdlBackendOnDummyDisplay, WithoutAnAudioDeviceOneLineSaysSo) {
  // Replaces the dummy driver chosen in SetUp with a name SDL does not know, so no audio device
  // can be opened.
  setenv("SDL_AUDIODRIVER", "qrk-no-such-driver", 1);
  SdlBackend backend;
  Machine m(backend);
  backend.SetSpeakerUsed(true);
  m.SetVideoMode(kMode13h);
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    m.PageShown();
    m.SpeakerOn(5000);
    m.Delay(4);
    m.SpeakerOff();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  // A backward search from position 0 can match only there, so this tests how the output starts.
  EXPECT_EQ(err.rfind("No sound: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Stands outside the fixture because it needs a display that fails to open. With no X server at
// that display number there is no window, and the machine must stay in text mode instead of
// reporting a mode it cannot show.
TEST(SdlBackend, NoDisplayMeansNoGraphicsMode) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("DISPLAY", ":65000", 1);
  SdlBackend backend;
  Machine m(backend);
  m.SetVideoMode(kMode13h);
  EXPECT_EQ(m.GetVideoMode(), kTextMode);
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace qrk
