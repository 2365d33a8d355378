/*
 * Opens a float output device on SDL and answers its requests from the base mixer: SDL's audio
 * thread enters at Callback, and Fill mixes mono chunks and repeats each sample on all channels.
 * The constructor settles the mixer's rate, the channel count and the chunk buffer before it
 * unpauses the device, because the callback reads them.
 */
#include "engine/backend/sdl/sdl_audio.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace eng {

namespace {
constexpr int kRate = 44100;
constexpr int kMaxVoices = 32;
}  // namespace

SdlAudio::SdlAudio(Log* log) : MixerAudio(kRate, kMaxVoices) {
  auto fail = [&](const char* what) {
    if (log) log->Write(std::string("audio: ") + what + ": " + SDL_GetError());
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fail("no audio subsystem");
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    fail("cannot open a device");
    return;
  }
  channels_ = std::max<int>(1, have.channels);
  if (have.freq != kRate) ResetMixer(have.freq, kMaxVoices);
  mono_.assign(std::max<int>(have.samples, 256), 0.0f);
  set_clock_driven(false);
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing waits for a running callback, so the mixer outlives it.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Callback(void* user, Uint8* stream, int len) {
  auto* self = static_cast<SdlAudio*>(user);
  // A frame is one float for each channel: 4096 bytes at 2 channels make 512 frames.
  const int frames = len / static_cast<int>(sizeof(float) * self->channels_);
  self->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudio::Fill(float* out, int frames) {
  const int chunk_max = static_cast<int>(mono_.size());
  while (frames > 0) {
    // A request longer than the buffer is mixed in rounds, so mono_ keeps its size: 1024 frames
    // through a 256-frame buffer take four.
    const int n = std::min(frames, chunk_max);
    MixLocked(mono_.data(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      for (int c = 0; c < channels_; ++c) *out++ = mono_[i];
    }
    frames -= n;
  }
}

}  // namespace eng
