#pragma once
// The PC that the game code believes it runs on. It owns the emulated
// devices that both backends share (VGA adapter, keyboard buffer, mouse
// driver, timer tick, random generator) and forwards the rest to a backend.
//
// The timer tick runs at safe points: every call from the foreground into
// the machine (clock, keys, page shown, speaker waits, mouse queries) first
// runs every tick that has fallen due, never while a tick is running. So the
// tick handler and the foreground never interleave, and on a virtual clock
// a run is a pure function of its inputs.
#include <cstdint>
#include <string_view>

#include "platform/backend.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/random.h"
#include "platform/video_adapter.h"

namespace qrk {

// Interrupt vector 1Ch: the routine the timer tick calls.
struct TickVector {
  void (*handler)(void* context) = nullptr;
  void* context = nullptr;
  bool operator==(const TickVector&) const = default;
};

// 1193182 / 65536 ticks a second.
inline constexpr int64_t kPitHz = 1193182;
inline constexpr int64_t kPitCountsPerTick = 65536;

class Machine {
 public:
  explicit Machine(Backend& backend);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Backend& GetBackend() { return backend_; }

  // --- console and run time ---
  void WriteLine(std::string_view line) { backend_.ConsoleLine(line); }
  // Each line of text, the last one with or without its '\n'.
  void WriteLines(std::string_view text) {
    while (!text.empty()) {
      const size_t end = text.find('\n');
      WriteLine(text.substr(0, end));
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
  }
  void WriteErrorLine(std::string_view line) { backend_.ErrorLine(line); }
  int64_t FreeHeapMemory() { return backend_.FreeHeapMemory(); }
  void Randomize() { random_.Seed(backend_.RandomSeed()); }
  void SeedRandom(uint64_t seed) { random_.Seed(seed); }
  // Random(n): 0 to n - 1; 0 when n is 0.
  uint32_t Random(uint32_t n) {
    ++randomDraws_;
    return random_.Below(n);
  }
  // The same, for what is only shown (the figure's pose): not counted.
  uint32_t RandomForShow(uint32_t n) { return random_.Below(n); }
  // The draws of Random since the machine was made: what can shape a play.
  int64_t RandomDraws() const { return randomDraws_; }

  // --- DOS clock: time of day in hundredths ---
  int32_t GetTime();

  // --- keyboard ---
  bool KeyPressed();
  uint8_t ReadKey();
  KeyboardBuffer& Keyboard() { return keyboard_; }

  // --- video BIOS and video memory ---
  uint8_t GetVideoMode() const { return video_.mode; }
  void SetVideoMode(uint8_t mode);
  void ReadDacBlock(int first, int count, uint8_t* rgb) const;
  void WriteDacBlock(int first, int count, const uint8_t* rgb);
  uint8_t* VideoMemory() { return video_.memory.data(); }
  const VideoAdapter& Video() const { return video_; }
  // The foreground has copied a page into video memory.
  void PageShown();
  // A frame has gone by whose page nobody was to see, so it was not drawn
  // (see Backend::PictureWanted): it counts as a page shown all the same.
  void PageSkipped();

  // --- mouse driver, int 33h ---
  MouseDriver& Mouse() { return mouse_; }
  uint16_t MouseReset();
  void MouseGetState(uint16_t& buttons, int16_t& x, int16_t& y);
  void MouseSetPosition(int16_t x, int16_t y);
  void MousePressInfo(int button, uint16_t& status, uint16_t& count, int16_t& x, int16_t& y);
  void MouseReleaseInfo(int button, uint16_t& status, uint16_t& count, int16_t& x, int16_t& y);
  void MouseSetRows(int16_t first, int16_t last);
  void MouseMotion(int16_t& mickeysX, int16_t& mickeysY);

  // --- speaker ---
  void SpeakerOn(uint32_t hz);
  void SpeakerOff();
  void Delay(uint32_t milliseconds);

  // --- timer tick, vector 1Ch ---
  TickVector GetTickVector() const { return tickVector_; }
  void SetTickVector(TickVector vector) { tickVector_ = vector; }
  // The vector the machine starts with: the BIOS's own routine, which only
  // counts how often it was called.
  TickVector BiosTickVector();
  int64_t BiosTickCalls() const { return biosTickCalls_; }
  int64_t TicksRun() const { return ticksRun_; }
  bool InTick() const { return inTick_; }

  // A safe point: deliver input, run the ticks that are due.
  void Service();

  // The foreground waits for a tick to change something (a busy wait on
  // the PC); lets time pass and runs the ticks.
  void Idle();

  // The machine's part of a snapshot of a play-test: the devices, the
  // random generator and the ticks run. Video memory is not kept: the next
  // frame drawn covers all of it. The backend keeps its own part.
  struct State {
    KeyboardBuffer keyboard;
    MouseDriver mouse;
    Random32 random;
    int64_t ticksRun = 0;
    int64_t biosTickCalls = 0;
  };
  State SaveState() const { return {keyboard_, mouse_, random_, ticksRun_, biosTickCalls_}; }
  // Only between ticks, at a safe point.
  void RestoreState(const State& state);

 private:
  static void BiosTick(void* context);

  Backend& backend_;
  VideoAdapter video_;
  KeyboardBuffer keyboard_;
  MouseDriver mouse_;
  Random32 random_;
  int64_t randomDraws_ = 0;
  TickVector tickVector_;
  int64_t ticksRun_ = 0;
  int64_t biosTickCalls_ = 0;
  bool inTick_ = false;
};

}  // namespace qrk
