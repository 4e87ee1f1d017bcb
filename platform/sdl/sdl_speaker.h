#pragma once
// The PC speaker on the audio device: a square wave at the frequency of the
// current tone. The samples of a tone are queued for the whole length of
// each wait while it sounds, so even a 3 ms cue is heard in full, whatever
// the device's latency. Without an audio device the speaker is silent and
// the waits keep their length.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qrk::sdl {

class SquareWave {
 public:
  static constexpr int16_t kAmplitude = 6000;
  explicit SquareWave(int sampleRate) : sampleRate_(sampleRate) {}
  // Appends the samples of a tone of hz hertz lasting milliseconds; the
  // wave goes on where the last call left it.
  void Append(uint32_t hz, uint32_t milliseconds, std::vector<int16_t>& out);

 private:
  int64_t sampleRate_;
  int64_t phase_ = 0;        // place in the period: phase_ / sampleRate_ of it
  int64_t sampleCarry_ = 0;  // thousandths of a sample not yet produced
};

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() { Close(); }

  // Opens the default audio device; false (and silence) when there is
  // none, with the reason in error.
  bool Open(std::string& error);
  void Close();
  void Tone(uint32_t hz) { hz_ = hz; }
  // The tone sounds for milliseconds: its samples go to the device's queue.
  void Sound(uint32_t milliseconds);

 private:
  SDL_AudioDeviceID device_ = 0;
  SquareWave wave_{44100};
  uint32_t hz_ = 0;
  std::vector<int16_t> samples_;
};

}  // namespace qrk::sdl
