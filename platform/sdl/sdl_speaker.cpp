/*
 * Turns the current tone into 16-bit samples for SDL's audio queue. For each stretch of time
 * SdlSpeaker has SquareWave compute the samples, and queues them if a device is open. The wave
 * keeps its phase and the unfinished fraction of a sample between calls, so successive stretches
 * join up and rounding does not add up.
 */
#include "platform/sdl/sdl_speaker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace qrk::sdl {

namespace {

// While it lives, standard error goes nowhere. The sound libraries report
// a missing device in lines of their own (eight of them from ALSA), which
// the program replaces by one.
class QuietStandardError {
 public:
  QuietStandardError() {
    // Text already buffered must still reach the real standard error.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

void SquareWave::Append(uint32_t hz, uint32_t milliseconds, std::vector<int16_t>& out) {
  const int64_t total = int64_t{milliseconds} * sampleRate_ + sampleCarry_;
  const int64_t count = total / 1000;
  // 3 ms at 44100 Hz is 132.3 samples: 132 now, and 300 thousandths carried over.
  sampleCarry_ = total % 1000;
  if (hz == 0) return;
  out.reserve(out.size() + static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    // High for the first half of the period: 441 Hz gives 50 samples up, then 50 down.
    out.push_back(phase_ * 2 < sampleRate_ ? kAmplitude : int16_t{-kAmplitude});
    phase_ = (phase_ + hz) % sampleRate_;
  }
}

bool SdlSpeaker::Open(std::string& error) {
  if (device_ != 0) return true;
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  // Allowing no changes makes SDL convert where needed, so the rate wave_ counts in holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Sound(uint32_t milliseconds) {
  samples_.clear();
  wave_.Append(hz_, milliseconds, samples_);
  if (device_ == 0 || samples_.empty()) return;
  SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size() * sizeof(int16_t)));
}

}  // namespace qrk::sdl
