#pragma once
// The page the web build runs in, as the backends see it: its console, its
// canvas, its input events, its speaker (Web Audio) and the browser's turn.
// The browser side is web_page.js; the page (web/) gives it the canvas and
// hears the console lines and when the picture is to be shown.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/input_event.h"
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

// The input that has arrived since the last call, added to events as the
// devices take it, and the frame last asked for on the page's timeline in
// frameWanted (left as it is when none); whether the page's own button
// asked to end the play-test.
bool TakeInput(std::vector<InputEvent>& events, int64_t& frameWanted);
// The play-test's place on the page's timeline.
void ShowPlayPosition(int64_t frame, int64_t frames, bool frozen);

// The speaker: hz hertz (0: silence) sounding for milliseconds, queued
// after what already sounds, from the first key or click on the page on.
void Sound(uint32_t hz, uint32_t milliseconds);

// Gives the browser its turn: until the display's next refresh, or for at
// least milliseconds.
void WaitForRefresh();
void Sleep(uint32_t milliseconds);

}  // namespace qrk::web
