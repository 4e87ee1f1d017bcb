#include "platform/web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <array>

#include "platform/web/dom_input.h"

extern "C" {
// web_page.js
void qrk_web_console(const char* text, int length, int error);
void qrk_web_caption(const char* text, int length);
void qrk_web_graphics(int on);
void qrk_web_show(const uint8_t* rgba);
int qrk_web_next_event(int32_t* fields, char* key, int keyCapacity);
void qrk_web_sound(uint32_t hz, uint32_t milliseconds);
void qrk_web_wait_refresh();
void qrk_web_position(double frame, double frames, int frozen);
}

namespace qrk::web {

namespace {

// What qrk_web_next_event returns; the fields it fills are given.
enum PageEvent {
  kNoEvent = 0,
  kKeyDown = 1,     // Alt held; the key's name
  kPointer = 2,     // screen x, y
  kButtonDown = 3,  // DOM button
  kButtonUp = 4,    // DOM button
  kCloseRequest = 5,
  kFocusLost = 6,
  kFrameWanted = 7,  // the frame, as fields[0] * 2^31 + fields[1]
};

}  // namespace

void ConsoleLine(std::string_view line, bool error) {
  // The length goes along because a string_view need not end in a null byte.
  qrk_web_console(line.data(), static_cast<int>(line.size()), error);
}

void SetCaption(std::string_view caption) {
  qrk_web_caption(caption.data(), static_cast<int>(caption.size()));
}

void ShowGraphics(bool on) { qrk_web_graphics(on); }

void ShowPage(const VideoAdapter& video) {
  // Red, green, blue and alpha bytes, as a canvas takes them.
  static std::array<uint8_t, kPageBytes * 4> rgba;
  // The DAC is converted once per page, 256 entries, and not for each of the 64000 pixels. Level
  // 32 becomes (32 * 255 + 31) / 63 = 130, and 63 becomes 255.
  std::array<std::array<uint8_t, 4>, 256> colours;
  for (int i = 0; i < 256; ++i) {
    colours[i] = {DacLevelTo8Bit(video.dac[i * 3]), DacLevelTo8Bit(video.dac[i * 3 + 1]),
                  DacLevelTo8Bit(video.dac[i * 3 + 2]), 0xFF};
  }
  for (int i = 0; i < kPageBytes; ++i) {
    // Four bytes per pixel: x 10, y 2 is pixel 650 and starts at byte 2600.
    std::copy(colours[video.memory[i]].begin(), colours[video.memory[i]].end(), &rgba[i * 4]);
  }
  qrk_web_show(rgba.data());
}

bool TakeInput(std::vector<InputEvent>& events, int64_t& frameWanted) {
  bool close = false;
  int32_t fields[2];
  char key[32];
  for (;;) {
    const int event = qrk_web_next_event(fields, key, sizeof key);
    switch (event) {
      case kNoEvent:
        return close;
      case kKeyDown:
        if (auto bios = KeyFromDom(key, fields[0] != 0)) events.push_back(KeyEvent(*bios));
        break;
      case kPointer:
        events.push_back(
            MouseEvent(static_cast<int16_t>(fields[0]), static_cast<int16_t>(fields[1])));
        break;
      case kButtonDown:
      case kButtonUp:
        if (const int b = DriverButton(fields[0]); b >= 0) {
          events.push_back(
              ButtonEvent(event == kButtonDown ? InputKind::kPress : InputKind::kRelease,
                          static_cast<uint8_t>(b)));
        }
        break;
      case kFocusLost:
        // A button let go outside the page never reports its release.
        for (uint8_t b = 0; b < MouseDriver::kButtons; ++b) {
          events.push_back(ButtonEvent(InputKind::kRelease, b));
        }
        break;
      case kCloseRequest:
        close = true;
        break;
      case kFrameWanted:
        frameWanted = (int64_t{fields[0]} << 31) + fields[1];
        break;
    }
  }
}

void ShowPlayPosition(int64_t frame, int64_t frames, bool frozen) {
  qrk_web_position(static_cast<double>(frame), static_cast<double>(frames), frozen ? 1 : 0);
}

void Sound(uint32_t hz, uint32_t milliseconds) { qrk_web_sound(hz, milliseconds); }

void WaitForRefresh() { qrk_web_wait_refresh(); }

// Suspends the C++ stack through Asyncify, so the page's own callbacks can run before this
// returns.
void Sleep(uint32_t milliseconds) { emscripten_sleep(milliseconds); }

}  // namespace qrk::web
