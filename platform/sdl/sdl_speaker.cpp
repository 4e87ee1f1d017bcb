#include "platform/sdl/sdl_speaker.h"

namespace qrk::sdl {

void SquareWave::Append(uint32_t hz, uint32_t milliseconds, std::vector<int16_t>& out) {
  const int64_t total = int64_t{milliseconds} * sampleRate_ + sampleCarry_;
  const int64_t count = total / 1000;
  sampleCarry_ = total % 1000;
  if (hz == 0) return;
  out.reserve(out.size() + static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    out.push_back(phase_ * 2 < sampleRate_ ? kAmplitude : int16_t{-kAmplitude});
    phase_ = (phase_ + hz) % sampleRate_;
  }
}

bool SdlSpeaker::Open() {
  if (device_ != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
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
