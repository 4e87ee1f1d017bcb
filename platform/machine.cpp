/*
 * Joins the backend, the emulated devices and the timer tick into the machine a program runs on.
 * Calls that ask for the time, a key or the mouse run Service first, which takes in the backend's
 * input and runs the ticks that are due; waits and page calls run it afterwards. A program that
 * polls thus keeps its own clock and input going.
 */
#include "platform/machine.h"

#include <algorithm>

#include "platform/free_memory.h"

namespace qrk {

int64_t Backend::FreeHeapMemory() { return MeasureFreeHeapMemory(); }

Machine::Machine(Backend& backend) : backend_(backend), tickVector_(BiosTickVector()) {}

TickVector Machine::BiosTickVector() { return TickVector{&Machine::BiosTick, this}; }

void Machine::BiosTick(void* context) { ++static_cast<Machine*>(context)->biosTickCalls_; }

void Machine::Service() {
  // A tick handler may itself call the machine; without this, ticks would nest.
  if (inTick_) return;
  backend_.PumpEvents(keyboard_, mouse_);
  // Counted from the clock's total, not from the last call, so rounding never adds up.
  const int64_t due = backend_.Microseconds() * kPitHz / (kPitCountsPerTick * 1000000);
  // Ticks missed between calls are made up one by one. Those that fall due while the handlers run
  // wait for the next call.
  while (ticksRun_ < due) {
    ++ticksRun_;
    inTick_ = true;
    if (tickVector_.handler) tickVector_.handler(tickVector_.context);
    inTick_ = false;
  }
}

void Machine::Idle() {
  if (inTick_) return;
  backend_.Idle();
  Service();
}

int32_t Machine::GetTime() {
  Service();
  return backend_.TimeOfDay();
}

bool Machine::KeyPressed() {
  Service();
  return keyboard_.KeyWaiting();
}

uint8_t Machine::ReadKey() {
  while (!KeyPressed()) Idle();
  return keyboard_.ReadKey();
}

void Machine::SetVideoMode(uint8_t mode) {
  if (mode == kMode13h) {
    // Setting the mode again only clears the memory. When the backend refuses, the mode stays as
    // it was.
    if (video_.mode == kMode13h || backend_.SetGraphics(true)) {
      video_.mode = kMode13h;
      video_.memory.fill(0);
    }
    return;
  }
  if (video_.mode == kMode13h) backend_.SetGraphics(false);
  video_.mode = mode;
}

void Machine::ReadDacBlock(int first, int count, uint8_t* rgb) const {
  first = std::clamp(first, 0, 256);
  // Cuts the block at the palette's end: first 250 and count 10 copy 6 colours, and the rest of
  // rgb is left alone.
  count = std::clamp(count, 0, 256 - first);
  std::copy_n(video_.dac.begin() + first * 3, count * 3, rgb);
}

void Machine::WriteDacBlock(int first, int count, const uint8_t* rgb) {
  first = std::clamp(first, 0, 256);
  count = std::clamp(count, 0, 256 - first);
  // A DAC component has six bits, so 64 becomes 0.
  for (int i = 0; i < count * 3; ++i) video_.dac[first * 3 + i] = rgb[i] & 63;
}

void Machine::PageShown() {
  backend_.PageShown(video_);
  Service();
}

void Machine::PageSkipped() {
  backend_.PageSkipped();
  Service();
}

// The video state and the tick handler are not touched. The next Service runs whatever ticks lie
// between the restored ticksRun_ and the backend's clock.
void Machine::RestoreState(const State& state) {
  keyboard_ = state.keyboard;
  mouse_ = state.mouse;
  random_ = state.random;
  ticksRun_ = state.ticksRun;
  biosTickCalls_ = state.biosTickCalls;
}

uint16_t Machine::MouseReset() {
  Service();
  return mouse_.Reset();
}

void Machine::MouseGetState(uint16_t& buttons, int16_t& x, int16_t& y) {
  Service();
  mouse_.GetState(buttons, x, y);
}

void Machine::MouseSetPosition(int16_t x, int16_t y) {
  Service();
  mouse_.SetPosition(x, y);
  // Passes on the position read back from the driver, not the arguments.
  backend_.PointerMoved(mouse_.X(), mouse_.Y());
}

void Machine::MousePressInfo(int button, uint16_t& status, uint16_t& count, int16_t& x,
                             int16_t& y) {
  Service();
  mouse_.GetPressInfo(button, status, count, x, y);
}

void Machine::MouseReleaseInfo(int button, uint16_t& status, uint16_t& count, int16_t& x,
                               int16_t& y) {
  Service();
  mouse_.GetReleaseInfo(button, status, count, x, y);
}

void Machine::MouseSetRows(int16_t first, int16_t last) {
  Service();
  mouse_.SetVerticalRange(first, last);
}

void Machine::MouseMotion(int16_t& mickeysX, int16_t& mickeysY) {
  Service();
  mouse_.ReadMotion(mickeysX, mickeysY);
}

void Machine::SpeakerOn(uint32_t hz) { backend_.Tone(hz); }

void Machine::SpeakerOff() { backend_.Tone(0); }

void Machine::Delay(uint32_t milliseconds) {
  // Ticks that fall due during the wait run together after it.
  backend_.Wait(milliseconds);
  Service();
}

}  // namespace qrk
