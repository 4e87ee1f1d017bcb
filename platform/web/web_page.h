#pragma once
// The page the web build runs in, as the backends see it: its console, its
// canvas, its input events, its speaker (Web Audio) and the browser's turn.
// The browser side is web_page.js; the page (web/) gives it the canvas and
// hears the console lines and when the picture is to be shown.
#include <cstdint>
#include <string_view>

#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/video_adapter.h"

namespace qrk::web {

// One whole line of console output, or of the run time's error report.
void ConsoleLine(std::string_view line, bool error);
void SetCaption(std::string_view caption);
// Mode 13h on (the page shows its canvas and takes the keyboard and the
// pointer) or off.
void ShowGraphics(bool on);
// Video memory through the DAC into the canvas.
void ShowPage(const VideoAdapter& video);

// The input that has arrived since the last call. Keys and the pointer go
// into the emulated devices when given; a request to end the play-test
// (the page's own button) is returned.
bool TakeInput(KeyboardBuffer* keyboard, MouseDriver* mouse);

// The speaker: hz hertz (0: silence) sounding for milliseconds, queued
// after what already sounds, from the first key or click on the page on.
void Sound(uint32_t hz, uint32_t milliseconds);

// Microseconds since the page opened.
int64_t NowMicros();
// Gives the browser its turn: until the display's next refresh, or for at
// least milliseconds.
void WaitForRefresh();
void Sleep(uint32_t milliseconds);

}  // namespace qrk::web
